#pragma once
// Compile-time checks of the rows of a catalogue (a constexpr table with one
// row per member of an enumeration). Each kind of fault has its own check and
// its own message, and a failing check names the first bad row: its index and
// its member appear in the compiler's output as the template arguments of
// ReportBadRow, followed by the fault's message:
//
//     In instantiation of 'constexpr bool pyrax::ReportBadRow() [with int Index = 7;
//         auto Member = pyrax::TOperationType::otTextChangeCase]':
//     error: static assertion failed: bad catalogue row (Index, Member above) ...
//     error: static assertion failed: operation row: default part outside its part range
//
// Use:
//
//     constexpr int kBadDefault = FirstBadRow(kRows, [](const TRow& row, int) { return ...; });
//     static_assert(ReportBadRow<kBadDefault, MemberAt(kBadDefault)>(), "operation row: ...");

namespace pyrax {

// The index of the first row of `rows` for which `isBad(row, index)` is true;
// -1 when there is none.
template <class Rows, class IsBad>
constexpr int FirstBadRow(const Rows& rows, IsBad isBad)
{
    int index = 0;
    for (const auto& row : rows) {
        if (isBad(row, index))
            return index;
        ++index;
    }
    return -1;
}

// True when `Index` is -1 (no bad row). Otherwise its own assertion fails, so
// the compiler prints `Index` and `Member`: the member the bad row names, or
// for a row out of order or missing, the member whose row belongs there.
template <int Index, auto Member>
constexpr bool ReportBadRow()
{
    static_assert(Index < 0, "bad catalogue row (Index, Member above); the fault is the next message");
    return Index < 0;
}

} // namespace pyrax
