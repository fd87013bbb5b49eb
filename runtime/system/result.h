#pragma once
// How an operation that can fail reports the outcome: a TResult holds the
// value, or the failure with a reason that the caller can act on and a text
// for the user. The file, staging, backup, code-page and regular-expression
// routines all answer this way.
//
// A result must be looked at ([[nodiscard]]). A caller that has nothing to do
// with a failure says so where it drops the result: `SyncFolder(path).Ignore();`.
//
//   TResult<QByteArray, TReadFailure> ReadWholeFile(...);
//   TResult<void, TStageFailure> Stage(...);          // no value, only the outcome
//   return Fail(TStageFailure::sfExists, text);        // a failure
//   return bytes;                                      // a success
//   return Success();                                  // a success without value
//
// The second parameter is either a reason enumeration (the failure is then a
// TFailure<reason>) or a failure record of its own that has a `Reason` field
// and a `FailureText()` overload, for failures that carry more (the byte offset
// of a decoding error, for instance).

#include <QtCore/QString>

#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace pyrax {

// A failure: why it happened and what to tell the user (in the current
// language; may be empty where the reason says everything).
template <class TReason>
struct TFailure {
    TReason Reason{};
    QString Text;
};

// The text of a plain failure.
template <class TReason>
QString FailureText(const TFailure<TReason>& failure)
{
    return failure.Text;
}

// A failure of `reason` with `text`, to return from a function that answers a TResult.
template <class TReason>
TFailure<TReason> Fail(TReason reason, QString text = {})
{
    return TFailure<TReason>{ reason, std::move(text) };
}

// The success of an operation that gives no value.
struct TSuccess {};
inline constexpr TSuccess Success()
{
    return {};
}

namespace detail {
template <class E>
using TFailureOf = std::conditional_t<std::is_enum_v<E>, TFailure<E>, E>;
}

template <class T, class E>
class [[nodiscard]] TResult {
public:
    using TError = detail::TFailureOf<E>;

    // A success with `value`.
    TResult(T value) : FState(std::in_place_index<0>, std::move(value)) {}
    // A failure.
    TResult(TError failure) : FState(std::in_place_index<1>, std::move(failure)) {}

    // True for a success.
    bool Ok() const { return FState.index() == 0; }
    explicit operator bool() const { return Ok(); }

    // The value of a success (asserted).
    const T& Value() const&
    {
        assert(Ok());
        return *std::get_if<0>(&FState);
    }
    T& Value() &
    {
        assert(Ok());
        return *std::get_if<0>(&FState);
    }
    T&& Value() &&
    {
        assert(Ok());
        return std::move(*std::get_if<0>(&FState));
    }
    // The value of a success; `fallback` for a failure.
    T ValueOr(T fallback) const& { return Ok() ? Value() : std::move(fallback); }
    T ValueOr(T fallback) && { return Ok() ? std::move(*this).Value() : std::move(fallback); }

    // The failure of a failed result (asserted).
    const TError& Failure() const
    {
        assert(!Ok());
        return *std::get_if<1>(&FState);
    }
    // The reason of a failure; the reason's zero value for a success.
    auto Reason() const { return Ok() ? decltype(Failure().Reason){} : Failure().Reason; }
    // The text of a failure; empty for a success.
    QString ErrorText() const { return Ok() ? QString() : FailureText(Failure()); }

    // Drops the result on purpose (see the top of this file).
    void Ignore() const {}

private:
    std::variant<T, TError> FState;
};

// The outcome of an operation that gives no value.
template <class E>
class [[nodiscard]] TResult<void, E> {
public:
    using TError = detail::TFailureOf<E>;

    TResult(TSuccess) {}
    TResult(TError failure) : FFailure(std::move(failure)) {}

    bool Ok() const { return !FFailure; }
    explicit operator bool() const { return Ok(); }

    const TError& Failure() const
    {
        assert(!Ok());
        return *FFailure;
    }
    auto Reason() const { return Ok() ? decltype(FFailure->Reason){} : FFailure->Reason; }
    QString ErrorText() const { return Ok() ? QString() : FailureText(*FFailure); }

    void Ignore() const {}

private:
    std::optional<TError> FFailure;
};

} // namespace pyrax
