// Placeholder until this module is built.
// dialog templates come here
