// Every settings frame as a user first sees it: placed, loaded, and laid out
// at once, with no label under a control.

#include "engine/operations/sertypes.h"
#include "runtime/system/enumnames.h"
#include "testing/widgets.h"
#include "ui/frames/framemanager.h"
#include "ui/frames/settingsframe.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

namespace pyrax {
namespace {

using P = TOperationPartType;

// The controls beside the labels: shown leaves and the kit's composed
// controls (a spin edit's line and buttons count as the spin edit).
bool IsControl(const QWidget* widget)
{
    return !qobject_cast<const QLabel*>(widget) && widget->focusPolicy() != Qt::NoFocus;
}

// Labels of `frame` that a shown control covers, one line each.
QStringList CoveredLabels(QWidget* frame)
{
    QStringList covered;
    const QList<QLabel*> labels = frame->findChildren<QLabel*>();
    const QList<QWidget*> widgets = frame->findChildren<QWidget*>();
    for (const QLabel* label : labels) {
        if (!label->isVisibleTo(frame) || label->text().isEmpty())
            continue;
        const QRect area(label->mapTo(frame, QPoint(0, 0)), label->size());
        for (const QWidget* control : widgets) {
            if (!control->isVisibleTo(frame) || !IsControl(control) || control->isAncestorOf(label))
                continue;
            const QRect other(control->mapTo(frame, QPoint(0, 0)), control->size());
            if (area.intersects(other))
                covered << label->objectName() + QStringLiteral(" under ") + control->objectName();
        }
    }
    covered.removeDuplicates();
    return covered;
}

TEST(FrameLayout, NoControlCoversALabelRightAfterLoading)
{
    for (const double dpi : { 96.0, 144.0 }) {
        const testing::TPinnedDpi pinned(dpi);
        TFrames frames;
        QWidget host;
        host.resize(900, 500);
        new QVBoxLayout(&host);
        ASSERT_TRUE(testing::ShowAndWait(&host));
        QStringList problems;
        for (int ordinal = 0; ordinal < EnumCount<P>(); ++ordinal) {
            TSettingsFrame* frame = frames.Frame(static_cast<P>(ordinal));
            if (!frame)
                continue;
            frames.PlaceFrame(frame, &host);
            if (const std::unique_ptr<TSerData> values = CreateSerData(static_cast<P>(ordinal)))
                frame->Load(*values);
            // No waiting: what the first paint shows.
            for (const QString& covered : CoveredLabels(frame))
                problems << frame->objectName() + QStringLiteral(": ") + covered;
            frames.PlaceFrame(frame, nullptr);
        }
        EXPECT_TRUE(problems.isEmpty()) << dpi << " dpi:\n" << problems.join(u'\n').toStdString();
    }
}

} // namespace
} // namespace pyrax
