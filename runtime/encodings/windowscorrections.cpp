#include "runtime/encodings/windowscorrections.h"

namespace pyrax {

namespace {

// IBM reads E6 as the Greek small letter mu; DOS text means the micro sign.
constexpr TByteCorrection kMicroSign[] = { { 0xE6, 0x00B5 } };
// Middle dot and Greek tonos, where IBM has the ano teleia and the acute accent.
constexpr TByteCorrection kGreek869[] = { { 0x88, 0x00B7 }, { 0xEF, 0x0384 } };
// IBM later put the Turkish lira sign on 9A; Windows keeps the feminine ordinal.
constexpr TByteCorrection kTurkish1026[] = { { 0x9A, 0x00AA } };

} // namespace

std::span<const TByteCorrection> WindowsCorrections(std::uint32_t codePage)
{
    switch (codePage) {
    case 437:
    case 860:
    case 861:
    case 862:
    case 863:
    case 865:
        return kMicroSign;
    case 869:
        return kGreek869;
    case 1026:
        return kTurkish1026;
    default:
        return {};
    }
}

} // namespace pyrax
