#pragma once
// How a writer opens one of its inputs: an interrupted in-place change of it finished or undone
// first (an input to change in place is refused, JournalLeft, while a journal nothing acted on
// lies beside it), then an exclusive open (so nobody changes it during the write), then the
// stamp the caller expects and the layout, both read from that very handle.
#include "platform/File.h"
#include "wave/SpanCopy.h"
#include "wave/WriteResult.h"

WriteOutcome OpenWriterInput(const char* path, bool writable, const FileStamp* expected, File* file,
                             WaveFacts* facts);
