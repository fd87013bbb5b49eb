#include "ui/preview/editordocument.h"

#include "ui/preview/scintillaloader.h"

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

// Fills one document through the component's loader.
class TScintillaDocumentLoader : public IEditorDocumentLoader {
public:
    explicit TScintillaDocumentLoader(std::shared_ptr<TLoadedDocument> loaded) : FLoaded(std::move(loaded)) {}

    bool Add(const char* bytes, qsizetype size) override
    {
        return FLoaded && FLoaded->Loader->AddData(bytes, size) == QsciScintillaBase::SC_STATUS_OK;
    }

    std::shared_ptr<void> Finish() override
    {
        std::shared_ptr<TLoadedDocument> loaded = std::move(FLoaded);
        if (!loaded)
            return nullptr;
        loaded->Document = loaded->Loader->ConvertToDocument();
        if (!loaded->Document)
            return nullptr;
        return loaded;
    }

private:
    std::shared_ptr<TLoadedDocument> FLoaded;
};

} // namespace

std::unique_ptr<IEditorDocumentLoader> NewEditorDocumentLoader(const QsciScintillaBase* factory, qsizetype bytes)
{
    using Sci = QsciScintillaBase;
    auto loaded = std::make_shared<TLoadedDocument>();
    // One byte of room more than the text: a buffer that the text fills to
    // its last byte is grown once more, which copies the whole text and
    // touches twice its memory.
    loaded->Loader = reinterpret_cast<IScintillaLoader*>(factory->SendScintilla(
        Sci::SCI_CREATELOADER, static_cast<unsigned long>(bytes + 1), long(Sci::SC_DOCUMENTOPTION_STYLES_NONE)));
    if (!loaded->Loader)
        return nullptr;
    return std::make_unique<TScintillaDocumentLoader>(std::move(loaded));
}

void* EditorDocumentPointer(const std::shared_ptr<void>& document)
{
    return document ? static_cast<TLoadedDocument*>(document.get())->Document : nullptr;
}

void ReleaseOnWorker(std::shared_ptr<const void> document)
{
    if (!document)
        return;
    QThreadPool::globalInstance()->start([document = std::move(document)]() mutable { document.reset(); });
}

} // namespace pyrax
