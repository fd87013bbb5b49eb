#include "engine/processing/identityrenewal.h"

#include "engine/output/outputinfo.h"
#include "engine/output/outputmanager.h"
#include "engine/sources/gathering.h"
#include "engine/sources/sourceinfo.h"
#include "runtime/system/parallel.h"

namespace pyrax {

void RenewReplacedIdentities(const TOutputInfoList& list)
{
    if (list.OutputType() != TOutputType::outOverwrite)
        return;
    // Each item's file information has its own lock.
    TParallelOptions parallel;
    parallel.MinItemsPerThread = 256;
    parallel.ItemsPerTake = 64;
    ParallelFor(
        list.Count(),
        [&list](qsizetype i) {
            const TOutputInfo& item = list.Item(static_cast<int>(i));
            if (item.FileOutputStatus() == TFileOutputStatus::fosSuccess && item.SourceInfo())
                item.SourceInfo()->EditFileInfo([](TFileInfo& info) { RenewIdentity(info); });
        },
        parallel);
}

TIdentityRenewal::TIdentityRenewal(TOutputManager& output) : FOutput(output)
{
    // Free of this object: a run may end after it is gone.
    FOutput.AfterWriting = [](const TOutputInfoList& list) { RenewReplacedIdentities(list); };
}

TIdentityRenewal::~TIdentityRenewal()
{
    FOutput.AfterWriting = nullptr;
}

} // namespace pyrax
