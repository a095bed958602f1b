#pragma once

#include <cstddef>
#include <string>

#include "FirstLines.h"
#include "ReadableFile.h"

namespace vov {

// The last line holding a byte other than CR and LF, without its break and with every
// CR dropped; only LF separates lines. Reads backwards from the end in blocks, so the
// cost depends on the last line, not on the file. Throws "Disk read error" when the
// file shrinks under the reader.
std::string ReadLastLine(const ReadableFile& file, std::size_t blockSize = DefaultReadBlock);

}  // namespace vov
