#pragma once
// Ties a control's font to the system's user-interface font: its name, its
// size, or both.

class QWidget;

namespace pyrax {

class TFontOptions {
public:
    // Options for the font of `owner`, which is not owned. Both options start
    // on; the owner applies them with AdjustFontsToSystemFont() when it wants.
    explicit TFontOptions(QWidget* owner);

    // Stores the value; true applies the system font at once.
    void SetUseSystemFontSize(bool value);
    void SetUseSystemFontName(bool value);

    // Gives the owner's font the system font's family (UseSystemFontName) and
    // point size (UseSystemFontSize); other font attributes stay.
    void AdjustFontsToSystemFont();

private:
    QWidget* FOwner;
    bool FUseSystemFontSize = true;
    bool FUseSystemFontName = true;
};

} // namespace pyrax
