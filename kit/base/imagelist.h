#pragma once
// An image list: numbered pictures of one size that controls refer to by
// index. Controls hold it by reference (QPointer), so a list that is destroyed
// is dropped by every control that showed it.

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSize>
#include <QtCore/QStringList>
#include <QtGui/QIcon>

class QPainter;

namespace pyrax {

class TImageList : public QObject {
    Q_OBJECT

public:
    // An empty list of `size` logical pixels per picture.
    explicit TImageList(QSize size, QObject* parent = nullptr);
    // A list of square pictures of `designEdge` pixels on a 96-DPI screen,
    // grown for the screen's pixels per inch to the next whole pixel (16
    // stays 16 at 96, becomes 24 at 144): pictures follow the text size.
    static TImageList* ForDpi(int designEdge, QObject* parent = nullptr);

    int Width() const { return FSize.width(); }
    int Height() const { return FSize.height(); }
    QSize Size() const { return FSize; }
    int Count() const { return static_cast<int>(FIcons.size()); }
    // True for 0 <= index < Count().
    bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }

    // Appends a picture; returns its index.
    int Add(const QIcon& icon);
    // Appends the theme icon `name`, else the first of `fallbacks` the
    // themes have (one beginning with ':' is a resource picture); returns
    // its index. See ThemeIcon (runtime/gui/icons.h).
    int AddThemeIcon(const QString& name, const QStringList& fallbacks = {});
    // Replaces the picture at `index` (ignored outside the list).
    void Replace(int index, const QIcon& icon);
    void Clear();

    // The picture at `index`; a null icon outside the list.
    QIcon Icon(int index) const;

    // Draws picture `index` with its top-left corner at `topLeft`, greyed
    // when not `enabled`; nothing outside the list.
    void Draw(QPainter& painter, QPoint topLeft, int index, bool enabled = true) const;

signals:
    // A picture was added, replaced or removed.
    void Changed();

private:
    QSize FSize;
    QList<QIcon> FIcons;
};

} // namespace pyrax
