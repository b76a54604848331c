// Placeholder until this module is built.
// the UI test fixture comes here
