#pragma once
// A PDF written by hand from its objects, numbered from 1 in the order given (the first is
// the catalogue), with the cross-reference table and trailer: for documents no writer would
// make (a page of any shape, a content stream of any size).

#include <QByteArray>
#include <QList>

namespace kulisso::test {

inline QByteArray pdfAusObjekten(const QList<QByteArray>& objekte) {
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> orte;
    for (int i = 0; i < objekte.size(); ++i) {
        orte << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objekte[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objekte.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : orte) pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objekte.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace kulisso::test
