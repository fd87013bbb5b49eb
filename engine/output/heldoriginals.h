#pragma once
// The originals' bytes a writing run keeps for its backup, so that the backup
// need not read them a second time.
//
// The worker that read a file and staged its new version copies the bytes it
// read into one block shared by all workers, and computes their CRC-32 while
// they are still in its cache, as long as the budget lasts; a file past it is
// read again when the archive is written. The block lies on huge pages: each
// fresh 4 KiB page costs a page fault, and tens of megabytes of them would
// cost more than reading the files again. The block goes when the last of the
// bytes it holds is let go (once the archive has written them).

#include "engine/output/storedzip.h"

#include <QtCore/QByteArrayView>

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>

namespace pyrax {

class THeldOriginals : public std::enable_shared_from_this<THeldOriginals> {
public:
    // A holder of at most `budgetBytes` (address space only until used, none
    // for 0 or less); shared, because the bytes it hands out keep it alive.
    static std::shared_ptr<THeldOriginals> Create(qint64 budgetBytes);
    ~THeldOriginals();
    THeldOriginals(const THeldOriginals&) = delete;
    THeldOriginals& operator=(const THeldOriginals&) = delete;

    // Copies `bytes` into the block and computes their CRC-32 on the calling
    // thread; the result keeps the block alive while it is held. None when
    // they do not fit what is left of the budget. Safe on any number of
    // threads at once.
    std::optional<TStoredBytes> Hold(QByteArrayView bytes);

    // The bytes of the block handed out so far.
    qint64 UsedBytes() const { return FUsed.load(std::memory_order_relaxed); }

    // The budget a run uses: 256 MiB, less on a machine with little memory
    // (an eighth of it).
    static qint64 DefaultBudget();

private:
    explicit THeldOriginals(qint64 budgetBytes);

    char* FBlock = nullptr;
    std::size_t FBlockBytes = 0;
    std::atomic<qint64> FUsed{ 0 };
};

} // namespace pyrax
