#pragma once
// The prop-tables PDF that lies on the prop tables and goes with the props crew: one
// section per table with the props preset there, then the running list of every prop
// in show order. Built from a copy of the production in the language of the table
// given; runs on any thread.

#include <QByteArray>
#include <QFuture>

namespace kulisso {

struct Production;
class AppLocalizations;

// The document's bytes.
QByteArray requisitentischePdfBytes(const Production& p, const AppLocalizations& l);
// The same on the thread pool, from a copy taken now (on the caller's thread).
QFuture<QByteArray> requisitentischePdf(const Production& p, const AppLocalizations& l);

}  // namespace kulisso
