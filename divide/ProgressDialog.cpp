// Placeholder until this module is built.
// the progress dialog comes here
