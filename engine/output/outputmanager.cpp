#include "engine/output/outputmanager.h"

namespace pyrax {

TOutputManager::TOutputManager(TActionHandler& handler, TMessenger& messenger, TOutputWiring wiring)
    : FHandler(handler)
    , FMessenger(messenger)
    , FWiring(std::move(wiring))
    , FStartDt(QDateTime::currentDateTime())
{
    RegisterOutputTexts();
    FMessenger.AddReceiver(this);
    FHandler.AddReceiver(this);
}

TOutputManager::~TOutputManager()
{
    FHandler.RemoveReceiver(this);
    FMessenger.RemoveReceiver(this);
}

bool TOutputManager::IsCanceled() const
{
    return FCancel.load() || FHandler.States().IsCanceled();
}

void TOutputManager::BuildOutputList()
{
    FStartDt = QDateTime::currentDateTime();
    FList.Clear();
    if (!HasActions())
        return;
    if (FWiring.ShownFiles) {
        for (TSourceInfo* source : FWiring.ShownFiles())
            if (source && source->Checked())
                FList.Add(source, FStartDt);
    }
    FMessenger.InformReceivers(MSG_OUTPUT_LIST_BUILT);
}

TOutputResult TOutputManager::RunOutput()
{
    FProgressValue = 0;
    if (!HasActions())
        return TOutputResult::oprSuccess;
    FMessenger.InformReceivers(MSG_OUTPUT_STARTED);
    if (FWiring.StopPreview)
        FWiring.StopPreview();

    TOutputRunSettings settings;
    settings.BackupType = FBackupType;
    settings.BackupFolder = FWiring.BackupFolder ? FWiring.BackupFolder() : QString();
    settings.Conflicts.Handling = FWiring.ErrorHandling ? FWiring.ErrorHandling() : TErrorHandling::ehAsk;
    settings.Conflicts.Ask = OnConflict;
    settings.IsCanceled = [this] { return IsCanceled(); };
    settings.SelectedItem = FWiring.SelectedFile ? FWiring.SelectedFile() : nullptr;
    settings.ProducerReportsReadState = FWiring.ProducerReportsReadState;

    TOutputProducer producer = FWiring.CreateProducer ? FWiring.CreateProducer() : TOutputProducer();
    TOutputResult result = TOutputResult::oprFailed;
    if (producer) {
        TOutputGenerator generator(FList, std::move(producer), std::move(settings));
        generator.OnItemProcessed = OnItemProcessed;
        generator.OnPrepareProgress = OnPrepareProgress;
        generator.OnProgress = [this](int percent) {
            FProgressValue = percent;
            if (OnProgress)
                OnProgress(percent);
        };
        result = generator.WriteFiles();
    }
    if (OnFinished)
        OnFinished(result);
    FMessenger.InformReceivers(MSG_OUTPUT_FINISHED);
    return result;
}

void TOutputManager::OnMessage(const TMsgInfo& msg)
{
    if (msg.Msg == MSG_BUILD_OUTPUT_LIST)
        BuildOutputList();
}

void TOutputManager::OnStateChanged()
{
    TActionStates& states = FHandler.States();
    if (!states.IsToExecute(states.WriteFiles()))
        return;
    states.WriteFiles().MarkAsStarted();
    FCancel.store(false);
    RunOutput();
    if (IsCanceled())
        states.WriteFiles().MarkAsCanceled();
    else
        states.WriteFiles().MarkAsExecuted();
}

} // namespace pyrax
