// Placeholder until this module is built.
// the RIFF builder comes here
