// The object the test programs' precompiled headers are made for; it holds
// nothing of its own.
