/*
 * Builds a Scintilla document off-screen from UTF-8 bytes through the editor's loader interface.
 * It hands the document out as a shared_ptr<void> whose owner releases the loader reference on
 * destruction. EditorDocumentPointer reads the raw document back, and ReleaseOnWorker drops a
 * reference on a thread-pool thread.
 */
#include "ui/main/editordocument.h"

#include "ui/main/scintillaloader.h"

#include <Qsci/qsciscintillabase.h>
#include <QtCore/QThreadPool>

namespace pyrax {
namespace {

// Holds the one reference the loader came with.
struct TLoadedDocument {
    IScintillaLoader* Loader = nullptr;
    void* Document = nullptr;

    ~TLoadedDocument()
    {
        if (Loader)
            Loader->Release();
    }
};

} // namespace

std::shared_ptr<void> LoadEditorDocument(const QsciScintillaBase* factory, const QByteArray& utf8)
{
    using Sci = QsciScintillaBase;
    auto loaded = std::make_shared<TLoadedDocument>();
    loaded->Loader = reinterpret_cast<IScintillaLoader*>(factory->SendScintilla(
        Sci::SCI_CREATELOADER, static_cast<unsigned long>(utf8.size()), long(Sci::SC_DOCUMENTOPTION_STYLES_NONE)));
    // Each early return drops `loaded`, whose destructor releases a loader already created.
    if (!loaded->Loader)
        return nullptr;
    if (loaded->Loader->AddData(utf8.constData(), utf8.size()) != Sci::SC_STATUS_OK)
        return nullptr;
    loaded->Document = loaded->Loader->ConvertToDocument();
    if (!loaded->Document)
        return nullptr;
    return loaded;
}

void* EditorDocumentPointer(const std::shared_ptr<void>& document)
{
    return document ? static_cast<TLoadedDocument*>(document.get())->Document : nullptr;
}

void ReleaseOnWorker(std::shared_ptr<const void> document)
{
    if (!document)
        return;
    // The lambda owns the moved reference, so when it is the last one the destructor, and with it
    // the loader's Release, runs on the pool thread.
    QThreadPool::globalInstance()->start([document = std::move(document)]() mutable { document.reset(); });
}

} // namespace pyrax
