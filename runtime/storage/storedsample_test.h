/*
 * Sample stored classes that cover each property kind: a nested part, a base with a computed
 * read-only property, a derived class adding one property of every kind, and a class that names
 * its own subset to store. The derived class holds the part both by value and through
 * std::unique_ptr, and reaches one property through a getter and setter pair. Each class builds
 * its table once, as a function-local static, and returns it from StoredProperties.
 */
#pragma once
// Small stored classes with a property of every kind, for the tests of the
// property tables and their XML form.

#include "runtime/storage/properties.h"

#include <memory>

namespace pyrax::testing {

// The X-macro member list that PYRAX_ENUM expands; a member's name is its stored text.
#define PYRAX_SAMPLE_COLOR_MEMBERS(X) X(clrRed) X(clrGreen) X(clrBlue)
PYRAX_ENUM(TSampleColor, PYRAX_SAMPLE_COLOR_MEMBERS)

// A nested object.
class TSamplePart : public TStoredObject {
public:
#define PYRAX_SAMPLE_SIDE_MEMBERS(X) X(sdLeft) X(sdRight)
    PYRAX_NESTED_ENUM(TSide, PYRAX_SAMPLE_SIDE_MEMBERS)

    int FCount = 1;
    QString FLabel;
    TSide FSide = TSide::sdLeft;

    static const TPropertyTable& PropertyTable()
    {
        using C = TSamplePart;
        static const TPropertyTable table(u"TSamplePart", {
                                                              Property("Count", &C::FCount),
                                                              Property("Label", &C::FLabel),
                                                              Property("Side", &C::FSide),
                                                          });
        return table;
    }
    const TPropertyTable& StoredProperties() const override
    {
        return PropertyTable();
    }
};

// A base class with a computed read-only property.
class TSampleBase : public TStoredObject {
public:
    TSampleColor FColor = TSampleColor::clrRed;
    QString FName;

    // Never stored: derived from the colour.
    bool IsRed() const { return FColor == TSampleColor::clrRed; }

    static const TPropertyTable& PropertyTable()
    {
        using C = TSampleBase;
        static const TPropertyTable table(u"TSampleBase", {
                                                              Property("Color", &C::FColor),
                                                              ReadOnlyProperty<C>("Red", &C::IsRed),
                                                              Property("Name", &C::FName),
                                                          });
        return table;
    }
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
};

// A property of every kind, after those of the base.
class TSampleAll : public TSampleBase {
public:
    // FOwned is created here, so Owned's Nested is not null; Copy only assigns into an existing
    // object and creates none.
    TSampleAll() : FOwned(std::make_unique<TSamplePart>()) {}
    // Delegates to the default constructor so FOwned exists, then copies every writable property,
    // nested objects included.
    TSampleAll(const TSampleAll& other) : TSampleAll() { AssignStoredProperties(*this, other); }

    QString FText = QStringLiteral("default");
    int FInt = 7;
    qint64 FStamp = 0;
    quint32 FCodePage = 1252;
    bool FFlag = true;
    TEnumSet<TSampleColor> FColors;
    double FRatio = 0.5;
    QChar FChar = u'x';
    QStringList FLines;
    // Held by value and through unique_ptr, both of object kind and compared property by property.
    TSamplePart FPart;
    std::unique_ptr<TSamplePart> FOwned;

    // A computed text property through member functions.
    QString Upper() const { return FUpper; }
    // Upper-cases its input, so "abc" set through the table reads back as "ABC".
    void SetUpper(const QString& value) { FUpper = value.toUpper(); }

    static const TPropertyTable& PropertyTable()
    {
        using C = TSampleAll;
        // Passing the base table puts Color, Red and Name ahead of these.
        static const TPropertyTable table(u"TSampleAll", TSampleBase::PropertyTable(),
                                          {
                                              Property("Text", &C::FText),
                                              Property("Int", &C::FInt),
                                              Property("Stamp", &C::FStamp),
                                              Property("CodePage", &C::FCodePage),
                                              Property("Flag", &C::FFlag),
                                              Property("Colors", &C::FColors),
                                              Property("Ratio", &C::FRatio),
                                              Property("Char", &C::FChar),
                                              Property("Lines", &C::FLines),
                                              Property("Part", &C::FPart),
                                              Property("Owned", &C::FOwned),
                                              Property<C>("Upper", &C::Upper, &C::SetUpper),
                                          });
        return table;
    }
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }

private:
    // Private, reached only through Upper and SetUpper.
    QString FUpper;
};

// An object that names the subset of its properties to store.
class TSampleSubset : public IAmXmlSerializable {
public:
    QString FKept;
    QString FSkipped = QStringLiteral("skip");
    int FNumber = 0;

    static const TPropertyTable& PropertyTable()
    {
        using C = TSampleSubset;
        static const TPropertyTable table(u"TSampleSubset",
                                          {
                                              Property("Kept", &C::FKept),
                                              Property("Skipped", &C::FSkipped),
                                              Property<C>(
                                                  "Number", [](const C& c) { return c.FNumber; },
                                                  [](C& c, int value) { c.FNumber = qBound(0, value, 100); }),
                                          });
        return table;
    }
    const TPropertyTable& StoredProperties() const override { return PropertyTable(); }
    // Leaves Skipped out and puts Number first, while the table keeps declaration order.
    QStringList GetPropertiesToSerialize() const override
    {
        return { QStringLiteral("Number"), QStringLiteral("Kept") };
    }
};

} // namespace pyrax::testing
