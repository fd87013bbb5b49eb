// Scenes of the component kit's panels and labels.

#include "kit/base/dpi.h"
#include "kit/base/kitcolors.h"
#include "kit/panels/gradientpanel.h"
#include "kit/panels/label.h"
#include "kit/panels/mouseeventpanel.h"
#include "tools/gallery/gallery.h"

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

namespace pyrax::gallery {
namespace {

using L = TBorder::TEnabledLine;

// Pale blue shared as the background of the gradient samples and of the label panel, so those
// scenes match.
const QColor kPanelColor(235, 241, 250);

// Installs a grid on `window` whose margins and spacing are all 12 design pixels scaled for the
// DPI. The scenes add their content to this grid.
QGridLayout* gridOf(QWidget* window)
{
    auto* grid = new QGridLayout(window);
    const int gap = ScaleForDpi(12);
    grid->setContentsMargins(gap, gap, gap, gap);
    grid->setSpacing(gap);
    return grid;
}

// Info is the default kind, so callers pass a kind only for the other label kinds.
TVYXLabel* labelOn(QWidget* parent, const QString& caption, TLabelKind kind = TLabelKind::lkInfo)
{
    auto* label = new TVYXLabel(parent);
    label->SetKind(kind);
    label->SetCaption(caption);
    return label;
}

// A fixed-size panel with a centred caption naming what it shows.
TVYXPanel* samplePanel(QWidget* parent, const QString& caption)
{
    auto* panel = new TVYXPanel(parent);
    // A fixed size makes every sample in a grid the same size, so neighbouring panels differ only
    // in the property the scene sets.
    panel->setFixedSize(ScaleForDpi(190), ScaleForDpi(70));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(ScaleForDpi(6), ScaleForDpi(6), ScaleForDpi(6), ScaleForDpi(6));
    auto* label = labelOn(panel, caption);
    label->SetWordWrap(true);
    label->SetHorzAlignment(THAlignment::haCenter);
    layout->addWidget(label);
    return panel;
}

// Three panels in one row: one with its own background, one with no colour call at all, and one
// switched to the default colour.
const TScene kPanelColours("kit-panel-colours", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    auto* own = samplePanel(window.get(), scene.Text("Eigene Farbe", "Own colour"));
    own->SetBgColor(QColor(255, 244, 214));
    grid->addWidget(own, 0, 0);
    // The middle panel gets no colour setter, so it shows TVYXPanel's untouched behaviour that its
    // caption names.
    grid->addWidget(samplePanel(window.get(), scene.Text("Farbe des Elternelements", "Parent's colour")), 0, 1);
    auto* standard = samplePanel(window.get(), scene.Text("Standardfarbe", "Default colour"));
    standard->SetUseDefaultColor(true);
    grid->addWidget(standard, 0, 2);
    return window;
});

const TScene kPanelGradients("kit-panel-gradients", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    int column = 0;
    // One panel per height: the gradient runs from white to kPanelColor over 25, 50 and 90 percent
    // of the panel, in columns 0 to 2.
    for (int percent : { 25, 50, 90 }) {
        auto* panel = samplePanel(window.get(), scene.Text("Verlauf über %1 %", "Gradient over %1 %").arg(percent));
        panel->SetBgColor(kPanelColor);
        panel->Gradient().SetEnabled(true);
        panel->Gradient().SetStartColor(QColor(255, 255, 255));
        panel->Gradient().SetHeightPerc(percent);
        grid->addWidget(panel, 0, column++);
    }
    // Second row: a full-height gradient from a stronger blue with the border turned off, to show
    // the panel without its frame.
    auto* off = samplePanel(window.get(), scene.Text("Ohne Rahmen", "Without border"));
    off->SetBgColor(kPanelColor);
    off->Gradient().SetEnabled(true);
    off->Gradient().SetStartColor(QColor(166, 202, 240));
    off->Gradient().SetHeightPerc(100);
    off->Border().SetEnabled(false);
    grid->addWidget(off, 1, 0);
    return window;
});

const TScene kPanelBorders("kit-panel-borders", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    // Each sample pairs a caption with a setup that changes only the border; it runs after the
    // shared white background and blue border colour are set, so it can override either. The first
    // setup does nothing and shows the border as set up.
    struct Sample {
        QString caption;
        std::function<void(TBorder&)> setup;
    };
    const std::vector<Sample> samples = {
        { scene.Text("Eckig", "Square"), [](TBorder&) {} },
        { scene.Text("Abgerundet", "Rounded"), [](TBorder& b) { b.SetRounded(true); } },
        { scene.Text("Gepunktet", "Dotted"), [](TBorder& b) { b.SetLineStyle(TBorder::TLineStyle::lsDotted); } },
        { scene.Text("Abgerundet, 60 % Länge", "Rounded, 60 % length"),
          [](TBorder& b) {
              b.SetRounded(true);
              b.SetLengthInPercent(60);
          } },
        { scene.Text("Nur oben und unten", "Top and bottom only"),
          [](TBorder& b) {
              b.SetEnabledLines({ L::elTop, L::elBottom });
          } },
        { scene.Text("Breite 4", "Width 4"), [](TBorder& b) { b.SetWidth(4); } },
    };
    int index = 0;
    for (const Sample& sample : samples) {
        auto* panel = samplePanel(window.get(), sample.caption);
        panel->SetBgColor(QColor(255, 255, 255));
        panel->Border().SetColor(QColor(60, 110, 190));
        sample.setup(panel->Border());
        // Lays the six samples out three per row: for example index 4 goes to row 4/3 = 1, column
        // 4%3 = 1.
        grid->addWidget(panel, index / 3, index % 3);
        ++index;
    }
    // Rounded panels on a gradient panel show its gradient in their corners.
    auto* host = new TVYXPanel(window.get());
    // The host has a full-height gradient and no border; the three rounded panels on it sit on
    // different parts of the gradient.
    host->SetBgColor(QColor(120, 160, 215));
    host->Gradient().SetEnabled(true);
    host->Gradient().SetStartColor(QColor(255, 220, 120));
    host->Gradient().SetHeightPerc(100);
    host->Border().SetEnabled(false);
    auto* hostGrid = new QGridLayout(host);
    hostGrid->setContentsMargins(ScaleForDpi(12), ScaleForDpi(12), ScaleForDpi(12), ScaleForDpi(12));
    for (int i = 0; i < 3; ++i) {
        auto* inner = samplePanel(host, scene.Text("Abgerundet auf Verlauf", "Rounded on a gradient"));
        inner->SetBgColor(QColor(255, 255, 255));
        inner->Border().SetRounded(true);
        inner->Border().SetColor(QColor(40, 60, 120));
        hostGrid->addWidget(inner, 0, i);
    }
    // Row 2 spans all three columns, under the six border samples that fill rows 0 and 1.
    grid->addWidget(host, 2, 0, 1, 3);
    return window;
});

// A mouse-event panel that looks like the kit's buttons will: a gradient per
// state and the state written on it.
class TStatePanel : public TMouseEventPanel {
public:
    // Sets up the border and gradient once. follow() then picks colours from the control state; it
    // is connected to StateChanged so the colours track the mouse, and it is also called once here
    // so the first paint already uses the resting colours.
    TStatePanel(QWidget* parent, const TSceneContext& scene) : TMouseEventPanel(parent), FScene(scene)
    {
        Border().SetEnabled(true);
        Border().SetRounded(true);
        Border().SetColor(QColor(219, 230, 234));
        Gradient().SetEnabled(true);
        Gradient().SetHeightPerc(90);
        connect(this, &TMouseEventPanel::StateChanged, this, [this] { follow(); });
        follow();
    }

protected:
    // Writes the four state flags, one per line, each a font height below the last, starting 6
    // design pixels down and inset 10 on both sides. When the panel has focus, a dotted rectangle
    // inset by a few pixels is drawn over them.
    void PaintContent(QPainter& painter) override
    {
        const TControlState& s = ControlState();
        const auto yesNo = [this](bool b) { return b ? FScene.Text("ja", "yes") : FScene.Text("nein", "no"); };
        const QStringList lines = {
            FScene.Text("Maus darüber: ", "Mouse over: ") + yesNo(s.Active),
            FScene.Text("Gedrückt: ", "Down: ") + yesNo(s.Down),
            FScene.Text("Fokus: ", "Focused: ") + yesNo(s.Focused),
            FScene.Text("Aktiviert: ", "Enabled: ") + yesNo(s.Enabled),
        };
        // As the kit's buttons paint: a disabled grey, darkened just enough to read.
        painter.setPen(ReadableOnBackground(s.Enabled ? QColor(21, 28, 85) : QColor(128, 128, 128)));
        painter.setFont(font());
        const int x = ScaleForDpi(10);
        int y = ScaleForDpi(6);
        for (const QString& line : lines) {
            painter.drawText(QRect(x, y, width() - 2 * x, fontMetrics().height()), Qt::AlignLeft, line);
            y += fontMetrics().height();
        }
        if (s.Focused) {
            painter.setPen(QPen(QColor(60, 127, 177), 1, Qt::DotLine));
            painter.drawRect(rect().adjusted(3, 3, -4, -4));
        }
    }

private:
    void follow()
    {
        // Pressed wins over hover, and hover colours apply only when the panel is enabled, so a
        // disabled panel under the mouse keeps its resting colours.
        const TControlState& s = ControlState();
        QColor start(241, 245, 248);
        QColor end(235, 241, 245);
        if (s.Down) {
            start = QColor(200, 220, 240);
            end = QColor(170, 200, 232);
        } else if (s.Active && s.Enabled) {
            start = QColor(233, 241, 248);
            end = QColor(200, 222, 242);
        }
        Gradient().SetStartColor(start);
        SetBgColor(end);
    }

    // Held by reference: PaintContent reads it on every paint, so the context must outlive the
    // panel.
    const TSceneContext& FScene;
};

// Builds one 220 x 100 panel named pnlState. The given state step runs only after the window is
// shown. Focus is cleared first, so only the focused scene shows focus, and UpdateState runs last,
// so the panel re-reads its state before the picture.
std::unique_ptr<QWidget> statePanelWindow(TSceneContext& scene, const std::function<void(TStatePanel*)>& state)
{
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    auto* panel = new TStatePanel(window.get(), scene);
    panel->setObjectName(QStringLiteral("pnlState"));
    panel->setFixedSize(ScaleForDpi(220), ScaleForDpi(100));
    grid->addWidget(panel, 0, 0);
    // `state` is copied into the step, because the step runs after this function has returned.
    scene.AfterShown([panel, state] {
        panel->clearFocus();
        state(panel);
        panel->UpdateState();
    });
    return window;
}

// The five mouse-event scenes differ only in the step that puts the panel into its state.
const TScene kMouseInactive("kit-mouseeventpanel-inactive",
                            [](TSceneContext& scene) { return statePanelWindow(scene, [](TStatePanel*) {}); });
const TScene kMouseActive("kit-mouseeventpanel-active", [](TSceneContext& scene) {
    return statePanelWindow(scene, [](TStatePanel* p) { PointMouseAt(p); });
});
const TScene kMouseDown("kit-mouseeventpanel-down", [](TSceneContext& scene) {
    return statePanelWindow(scene, [](TStatePanel* p) { PressMouseOn(p); });
});
const TScene kMouseFocused("kit-mouseeventpanel-focused", [](TSceneContext& scene) {
    return statePanelWindow(scene, [](TStatePanel* p) {
        // Settle lets the focus events be handled before the picture is taken.
        p->setFocus(Qt::TabFocusReason);
        Settle();
    });
});
const TScene kMouseDisabled("kit-mouseeventpanel-disabled", [](TSceneContext& scene) {
    return statePanelWindow(scene, [](TStatePanel* p) {
        // The panel is disabled before the mouse arrives, so the picture shows that hover is
        // ignored while it is disabled.
        p->setEnabled(false);
        PointMouseAt(p);
    });
});

// Each kind appears twice, once on the window in column 0 and once on a gradient panel in column
// 1, so their backgrounds can be compared. The custom-colour label is added only on the window.
const TScene kLabelKinds("kit-label-kinds", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    struct Kind {
        TLabelKind kind;
        QString text;
    };
    const Kind kinds[] = {
        { TLabelKind::lkInfo, scene.Text("Info: Dateien werden gelesen", "Info: reading files") },
        { TLabelKind::lkDescription,
          scene.Text("Beschreibung: ersetzt Text in jeder Zeile", "Description: replaces text in every line") },
        { TLabelKind::lkValue, scene.Text("Wert: 1.024 Dateien", "Value: 1,024 files") },
        { TLabelKind::lkLink, scene.Text("Verknüpfung: Ordner öffnen", "Link: open folder") },
    };
    // On the window, then on a gradient panel (which the labels copy behind them).
    auto* panel = new TVYXPanel(window.get());
    panel->SetBgColor(kPanelColor);
    panel->Gradient().SetEnabled(true);
    panel->Gradient().SetHeightPerc(100);
    auto* column = new QVBoxLayout(panel);
    int row = 0;
    for (const Kind& k : kinds) {
        grid->addWidget(labelOn(window.get(), k.text, k.kind), row++, 0);
        column->addWidget(labelOn(panel, k.text, k.kind));
    }
    auto* custom = labelOn(window.get(), scene.Text("Eigene Farbe", "Own colour"), TLabelKind::lkCustom);
    custom->SetFontColor(QColor(170, 40, 40));
    grid->addWidget(custom, row++, 0);
    // After the loop and the custom label, `row` is 5, so the panel spans rows 0 to 4 beside the
    // whole column.
    grid->addWidget(panel, 0, 1, row, 1);
    return window;
});

// A caption label and a link label side by side. The state step receives the link after the window
// is shown.
std::unique_ptr<QWidget> linkWindow(TSceneContext& scene, const std::function<void(TVYXLabel*)>& state)
{
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    auto* link =
        labelOn(window.get(), scene.Text("Weitere Einstellungen anzeigen", "Show more settings"), TLabelKind::lkLink);
    grid->addWidget(labelOn(window.get(), scene.Text("Verknüpfung:", "Link:")), 0, 0);
    grid->addWidget(link, 0, 1);
    scene.AfterShown([link, state] { state(link); });
    return window;
}

const TScene kLinkInactive("kit-label-link-inactive",
                           [](TSceneContext& scene) { return linkWindow(scene, [](TVYXLabel*) {}); });
const TScene kLinkHover("kit-label-link-hover",
                        [](TSceneContext& scene) { return linkWindow(scene, [](TVYXLabel* l) { PointMouseAt(l); }); });
const TScene kLinkDisabled("kit-label-link-disabled", [](TSceneContext& scene) {
    return linkWindow(scene, [](TVYXLabel* l) {
        l->setEnabled(false);
        PointMouseAt(l);
    });
});

// A 3 x 3 grid where the row picks the vertical alignment and the column the horizontal one; for
// example r = 2, c = 0 gives left and bottom. Auto-size is off and the policy is expanding, so the
// label fills its 175 x 60 panel and the alignment has room to show.
const TScene kLabelAlignment("kit-label-alignment", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    const THAlignment horz[] = { THAlignment::haLeft, THAlignment::haCenter, THAlignment::haRight };
    const TVAlignment vert[] = { TVAlignment::vaTop, TVAlignment::vaCenter, TVAlignment::vaBottom };
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            auto* frame = new TVYXPanel(window.get());
            frame->SetBgColor(QColor(255, 255, 255));
            frame->setFixedSize(ScaleForDpi(175), ScaleForDpi(60));
            auto* layout = new QVBoxLayout(frame);
            layout->setContentsMargins(1, 1, 1, 1);
            // The caption names the label's own two alignments, built from the enum names.
            auto* label = labelOn(frame, EnumToName(horz[c]) + QStringLiteral(", ") + EnumToName(vert[r]));
            label->SetHorzAlignment(horz[c]);
            label->SetVertAlignment(vert[r]);
            label->SetAutoSize(false);
            label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            layout->addWidget(label);
            grid->addWidget(frame, r, c);
        }
    }
    return window;
});

// Three rows that show the same path: at its natural width, cut in a 220-design-pixel panel, and
// uncut in the same narrow panel.
const TScene kLabelTrim("kit-label-trim", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    const QString text = scene.Text("/home/benutzer/Dokumente/Berichte/Quartal 3/Zusammenfassung.txt",
                                    "/home/user/Documents/Reports/Quarter 3/Summary.txt");
    const int narrow = ScaleForDpi(220);
    struct Row {
        QString title;
        bool trim;
        int width;
    };
    const Row rows[] = {
        { scene.Text("Passt:", "Fits:"), true, 0 },
        { scene.Text("Gekürzt:", "Cut:"), true, narrow },
        { scene.Text("Ohne Kürzen:", "Not cut:"), false, narrow },
    };
    int r = 0;
    for (const Row& row : rows) {
        grid->addWidget(labelOn(window.get(), row.title), r, 0);
        auto* frame = new TVYXPanel(window.get());
        frame->SetBgColor(QColor(255, 255, 255));
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(1, 1, 1, 1);
        auto* label = labelOn(frame, text, TLabelKind::lkValue);
        label->SetTrim(row.trim);
        layout->addWidget(label);
        // A width of 0 means no fixed width, so the first row's panel takes the width the layout
        // gives it.
        if (row.width > 0)
            frame->setFixedWidth(row.width);
        grid->addWidget(frame, r++, 1, Qt::AlignLeft);
    }
    return window;
});

// The 200-pixel-wide panel is too narrow for the caption, which gives the label a hint to show.
// The minimum row height and column width leave room in the picture for the tool tip.
const TScene kLabelHint("kit-label-hint-open", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    auto* frame = new TVYXPanel(window.get());
    frame->SetBgColor(QColor(255, 255, 255));
    frame->setFixedWidth(ScaleForDpi(200));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* label = labelOn(frame, scene.Text("Der ganze Text erscheint als Hinweis, wenn er nicht passt",
                                            "The whole text shows as a hint when it does not fit"));
    layout->addWidget(label);
    grid->addWidget(frame, 0, 0);
    grid->setRowMinimumHeight(1, ScaleForDpi(40));
    grid->setColumnMinimumWidth(1, ScaleForDpi(260));
    scene.OpenPopup([label]() -> QWidget* {
        // Shows the hint 4 pixels below the label. QToolTip::showText does not return the tip
        // widget, so it is found among the visible top-level widgets by class name; if none is
        // found, nullptr is returned.
        QToolTip::showText(label->mapToGlobal(QPoint(0, label->height() + 4)), label->Hint(), label);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->inherits("QTipLabel") && w->isVisible())
                return w;
        }
        return nullptr;
    });
    return window;
});

// Three fixed 170 x 110 panels, one per vertical alignment, each with the same wrapped
// description, and under them a free label that spans the row.
const TScene kLabelWordWrap("kit-label-wordwrap", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    const QString text = scene.Text("Ersetzt den gesuchten Text in jeder Zeile der Datei durch den neuen Text.",
                                    "Replaces the searched text in every line of the file with the new text.");
    const TVAlignment vert[] = { TVAlignment::vaTop, TVAlignment::vaCenter, TVAlignment::vaBottom };
    int c = 0;
    for (TVAlignment v : vert) {
        auto* frame = new TVYXPanel(window.get());
        frame->SetBgColor(QColor(255, 255, 255));
        frame->setFixedSize(ScaleForDpi(170), ScaleForDpi(110));
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(1, 1, 1, 1);
        auto* label = labelOn(frame, text, TLabelKind::lkDescription);
        label->SetWordWrap(true);
        label->SetVertAlignment(v);
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(label);
        grid->addWidget(frame, 0, c++);
    }
    // A wrapped label that a layout sizes by its lines.
    auto* free = labelOn(window.get(), text + QLatin1Char(' ') + text, TLabelKind::lkInfo);
    free->SetWordWrap(true);
    grid->addWidget(free, 1, 0, 1, 3);
    return window;
});

// Uses no layout: the labels are placed with move, so their size is the one they give themselves
// for their caption.
const TScene kLabelAutoSize("kit-label-autosize", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    window->resize(ScaleForDpi(420), ScaleForDpi(150));
    const QString texts[] = {
        scene.Text("Kurz", "Short"),
        scene.Text("Eine etwas längere Beschriftung", "A somewhat longer caption"),
        scene.Text("Diese Beschriftung ist länger als das Fenster breit ist und endet daher am Rand",
                   "This caption is longer than the window is wide and so ends at its edge"),
    };
    int y = ScaleForDpi(10);
    for (const QString& text : texts) {
        auto* label = new TVYXLabel(window.get());
        label->move(ScaleForDpi(10), y);
        label->SetCaption(text);
        // The height is read after SetCaption, so each label is placed 8 design pixels below the
        // height its caption gave the one above.
        y += label->height() + ScaleForDpi(8);
        // The label's own width made visible.
        label->SetColor(QColor(255, 244, 214));
    }
    auto* right = new TVYXLabel(window.get());
    right->SetHorzAlignment(THAlignment::haRight);
    // This label gets explicit geometry, the window width minus 20 design pixels, which is known
    // from the resize above. A wide label is needed for the right alignment to show.
    right->setGeometry(ScaleForDpi(10), y, window->width() - ScaleForDpi(20), right->height());
    right->SetCaption(scene.Text("Rechtsbündig", "Right-aligned"));
    right->SetColor(QColor(214, 244, 255));
    return window;
});

// Room below and to the right of the anchor is reserved for the menu. The opener pops the menu up
// at the anchor's bottom-left corner in global coordinates and returns it for the picture.
const TScene kMenuOpen("kit-menu-open", [](TSceneContext& scene) {
    auto window = scene.NewWindow();
    QGridLayout* grid = gridOf(window.get());
    auto* anchor = labelOn(window.get(), scene.Text("Menü", "Menu"), TLabelKind::lkLink);
    grid->addWidget(anchor, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->setRowMinimumHeight(1, ScaleForDpi(150));
    grid->setColumnMinimumWidth(1, ScaleForDpi(200));
    auto* menu = new QMenu(window.get());
    menu->addAction(QIcon::fromTheme(QStringLiteral("document-open")), scene.Text("Öffnen ...", "Open ..."));
    menu->addAction(QIcon::fromTheme(QStringLiteral("document-save")), scene.Text("Speichern", "Save"));
    menu->addSeparator();
    QAction* check = menu->addAction(scene.Text("Unterordner einbeziehen", "Include sub-folders"));
    check->setCheckable(true);
    check->setChecked(true);
    menu->addAction(scene.Text("Nicht verfügbar", "Not available"))->setEnabled(false);
    // A submenu with one entry, so the picture shows the submenu arrow.
    menu->addMenu(scene.Text("Zuletzt verwendet", "Recently used"))->addAction(QStringLiteral("profile.PyxProfile"));
    scene.OpenPopup([anchor, menu]() -> QWidget* {
        menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
        return menu;
    });
    return window;
});

} // namespace
} // namespace pyrax::gallery
