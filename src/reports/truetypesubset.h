#pragma once
#include <QByteArray>
#include <QRawFont>
#include <QSet>

// A TrueType face cut down to the glyphs a document uses (and the glyphs they are built of): the
// outlines of every other glyph are left out, the glyph numbers kept, so that a PDF file carries only
// what it shows. Empty when the face has no TrueType outlines (a PDF writer then needs another way).
QByteArray trueTypeSubset(const QRawFont &font, const QSet<quint32> &glyphs);
