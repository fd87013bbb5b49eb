#pragma once
// Why a step on the file system (saving, syncing, renaming) failed.

#include <cstdint>

namespace pyrax {

enum class TFileFailure : std::uint8_t {
    flfNone,
    flfFailed,   // the system refused; the failure's text says why
    flfExists,   // the target exists (a rename that must not replace)
    flfCanceled, // the producer of the content gave up
};

} // namespace pyrax
