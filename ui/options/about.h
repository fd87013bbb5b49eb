#pragma once
// The about window: the program's version and links to the maker's pages
// (home page, support, further products), each in the language of the
// options. Opens modally, centred on the main window.

#include "runtime/system/translation.h"
#include "ui/shell/forminterfaces.h"

#include <QtWidgets/QDialog>

namespace pyrax {

class TVYXLabel;

// The pages the about window links to.
enum class TAboutLink { alHomepage, alSupport, alProducts };

// The address of `link` in `language` (German unless English).
QString AboutLinkAddress(TAboutLink link, TLanguageType language);

class TFormAbout : public QDialog, public IAmForm {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);

    // "Programmversion: major.minor.release", translated.
    static QString VersionText();

    // Opens the page of `link` in the browser.
    void OpenLink(TAboutLink link);

    void AfterLanguageChanged() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TVYXLabel* FLblVersion = nullptr;
};

// Registers the window's German texts.
void RegisterAboutTexts();

} // namespace pyrax
