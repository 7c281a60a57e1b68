/*
 * Builds the texts of the store's exceptions and turns a held exception back into text.
 */
#include "quelm/util/quelm_error.h"

#include <cstring>

namespace kulisso {

// what() carries the prefix, message() does not.
QuelmError::QuelmError(const QString& message)
    : std::runtime_error(("QuelmError: " + message).toStdString()), m_message(message) {}

QString QuelmError::toString() const { return QStringLiteral("QuelmError: ") + m_message; }

QuelmRangeError::QuelmRangeError() : std::out_of_range("Not enough bytes available.") {}

// For example, operation "open" with error 2 (ENOENT) starts with "open failed for" and ends in
// "(errno 2)".
static std::string fileErrorText(const QString& operation, const QString& path, int errorNumber) {
    return QStringLiteral("%1 failed for \"%2\": %3 (errno %4)")
        .arg(operation, path, QString::fromLocal8Bit(std::strerror(errorNumber)))
        .arg(errorNumber)
        .toStdString();
}

QuelmFileError::QuelmFileError(const QString& operation, const QString& path, int errorNumber)
    : std::runtime_error(fileErrorText(operation, path, errorNumber)),
      m_operation(operation),
      m_path(path),
      m_errorNumber(errorNumber) {}

QString quelmErrorText(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined, so no error gives an empty text.
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const QuelmError& e) {
        // Must stay ahead of the std::exception handler, which would catch QuelmError too.
        return e.toString();
    } catch (const std::exception& e) {
        // toStdString made the file errors' text UTF-8, so it is decoded as such.
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace kulisso
