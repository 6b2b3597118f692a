#pragma once

#include <QString>

#include <utility>
#include <variant>

// A failure as it travels up to the window: a number (the driver's native error number, or one
// of the fixed numbers below) and a text that says what failed.
struct Error
{
    int number = 0;
    QString message;
    // The link to the server broke (number kErrorNetwork): a fresh connection may succeed, so
    // running the work once more is worth it. A time-out (a lock wait, the statement bound) also
    // has number kErrorNetwork but is not this: running it again would only wait again.
    bool linkLost = false;
};

// Fixed numbers for failures that callers recognise whatever the driver reports.
inline constexpr int kErrorCannotConnect = 3704; // connection could not be opened
inline constexpr int kErrorNetwork = 3043; // link lost while a statement ran
inline constexpr int kErrorDuplicateKey = 3022; // a unique index refused the row
inline constexpr int kErrorUnknown = -1; // the driver gave no number

// The number as messages show it: the two fixed numbers of failed connections and links carry
// their meaning ("3043[磁盘或网络错误]"), others stand alone.
inline QString errorNumberText(int number)
{
    QString text = QString::number(number);
    if (number == kErrorCannotConnect)
        text += QStringLiteral("[数据库无法连接]");
    else if (number == kErrorNetwork)
        text += QStringLiteral("[磁盘或网络错误]");
    return text;
}

// Either a value or an Error. Move-only values (a Connection) are fine.
template <typename T> class [[nodiscard]] Result
{
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    { }
    Result(Error error)
        : m_state(std::in_place_index<1>, std::move(error))
    { }

    // True when a value is held.
    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // The held value; only valid when ok().
    T &value() & { return std::get<0>(m_state); }
    const T &value() const & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }
    T &operator*() & { return value(); }
    const T &operator*() const & { return value(); }

    // The held error; only valid when !ok().
    const Error &error() const { return std::get<1>(m_state); }

private:
    std::variant<T, Error> m_state;
};

// Success without a value, or an Error.
template <> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Error error)
        : m_failed(true)
        , m_error(std::move(error))
    { }

    // True when no error happened.
    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }

    // The error; only valid when !ok().
    const Error &error() const { return m_error; }

private:
    bool m_failed = false;
    Error m_error;
};
