#pragma once
// The errors of the box store.
//
//  - QuelmError: the store's own errors (closed box, unknown type code, refused key …);
//    its text form is "QuelmError: " followed by the message.
//  - QuelmRangeError: a read inside a frame that would pass the frame's end.
//  - QuelmFileError: a failed call of the operating system (open, lock, write, sync …),
//    carrying the error number so callers can tell "lock held elsewhere" from others.

#include <QString>

#include <stdexcept>

namespace kulisso {

class QuelmError : public std::runtime_error {
public:
    explicit QuelmError(const QString& message);
    const QString& message() const { return m_message; }
    // "QuelmError: " + message
    QString toString() const;

private:
    QString m_message;
};

class QuelmRangeError : public std::out_of_range {
public:
    QuelmRangeError();
};

class QuelmFileError : public std::runtime_error {
public:
    // operation: what was tried ("open", "lock", "write" …); errorNumber: errno.
    QuelmFileError(const QString& operation, const QString& path, int errorNumber);
    const QString& operation() const { return m_operation; }
    const QString& path() const { return m_path; }
    int errorNumber() const { return m_errorNumber; }

private:
    QString m_operation;
    QString m_path;
    int m_errorNumber;
};

// The text of any error the store throws, for callers that record it.
QString quelmErrorText(const std::exception_ptr& error);

}  // namespace kulisso
