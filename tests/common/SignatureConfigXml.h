#pragma once
// A signing configuration file as the configuration tool writes it: the
// count, then one element per place, with CR LF line ends.
#include "SignatureSlot.h"

#include <QByteArray>

#include <vector>

inline QByteArray SignatureConfigXml(const std::vector<quorvix::SignatureSlot>& places)
{
    QByteArray xml = "<?xml version=\"1.0\"?>\r\n<Signatures>\r\n  <SignatureCount>" +
                     QByteArray::number(qsizetype(places.size())) + "</SignatureCount>\r\n";
    int n = 0;
    for (const quorvix::SignatureSlot& p : places) {
        const QByteArray tag = "Signature" + QByteArray::number(++n);
        xml += "  <" + tag + ">\r\n    <LeftMargin>" + QByteArray::number(p.LeftMargin) + "</LeftMargin>\r\n" +
               "    <TopMargin>" + QByteArray::number(p.TopMargin) + "</TopMargin>\r\n    <Width>" +
               QByteArray::number(p.Width) + "</Width>\r\n    <Height>" + QByteArray::number(p.Height) +
               "</Height>\r\n    <Page>" + QByteArray::number(p.Page) + "</Page>\r\n  </" + tag + ">\r\n";
    }
    return xml + "</Signatures>\r\n";
}
