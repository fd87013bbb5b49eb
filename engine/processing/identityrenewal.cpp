#include "engine/processing/identityrenewal.h"

#include "engine/output/outputinfo.h"
#include "engine/output/outputmanager.h"
#include "engine/sources/gathering.h"
#include "engine/sources/sourceinfo.h"

namespace pyrax {

void RenewReplacedIdentities(const TOutputInfoList& list)
{
    if (list.OutputType() != TOutputType::outOverwrite)
        return;
    for (int i = 0; i < list.Count(); ++i) {
        const TOutputInfo& item = list.Item(i);
        if (item.FileOutputStatus() != TFileOutputStatus::fosSuccess || !item.SourceInfo())
            continue;
        item.SourceInfo()->EditFileInfo([](TFileInfo& info) { RenewIdentity(info); });
    }
}

TIdentityRenewal::TIdentityRenewal(TMessenger& messenger, const TOutputManager& output)
    : FMessenger(messenger)
    , FOutput(output)
{
    FMessenger.AddReceiver(this);
}

TIdentityRenewal::~TIdentityRenewal()
{
    FMessenger.RemoveReceiver(this);
}

void TIdentityRenewal::OnMessage(const TMsgInfo& msg)
{
    if (msg.Msg == MSG_OUTPUT_FINISHED)
        RenewReplacedIdentities(FOutput.List());
}

} // namespace pyrax
