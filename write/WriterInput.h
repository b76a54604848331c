#pragma once
// How a writer opens one of its inputs: an interrupted in-place change of it finished or undone
// first (an input to change in place is refused, JournalLeft, while a journal nothing acted on
// lies beside it), then an open that keeps every other writer out: shared with readers for an
// input that is only read, exclusive for one changed in place (`writable`); then the stamp the
// caller expects and the layout, both read from that very handle.
#include "platform/File.h"
#include "write/InputFacts.h"
#include "write/WriteResult.h"

WriteOutcome OpenWriterInput(const char* path, bool writable, const FileStamp* expected, File* file,
                             InputFacts* facts);
