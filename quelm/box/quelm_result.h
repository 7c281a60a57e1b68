#pragma once
// The outcome of a write, flush, compaction or close of a box.
//
// The store does its file work on the calling thread, so the outcome is settled when the
// call returns: `ok()` tells whether the bytes reached the file, `error()` carries what went
// wrong. Callers that do not care may drop it; callers that record failures read it, or
// hand it a callback with `onError`.

#include <QString>

#include <exception>
#include <functional>

namespace kulisso {

class QuelmResult {
public:
    QuelmResult() = default;
    static QuelmResult failed(std::exception_ptr error) {
        QuelmResult r;
        r.m_error = std::move(error);
        return r;
    }

    bool ok() const { return !m_error; }
    const std::exception_ptr& error() const { return m_error; }
    // The error's text ("QuelmError: …" for the store's own errors); empty when ok.
    QString errorText() const;
    // Throws the error, if any.
    void get() const {
        if (m_error) std::rethrow_exception(m_error);
    }
    // Calls f with the error, if any; returns *this for chaining.
    const QuelmResult& onError(const std::function<void(const std::exception_ptr&)>& f) const {
        if (m_error) f(m_error);
        return *this;
    }

private:
    std::exception_ptr m_error;
};

}  // namespace kulisso
