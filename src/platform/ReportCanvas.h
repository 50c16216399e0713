#pragma once

#include <QFont>
#include <QString>

class QImage;
class QPaintDevice;

// Pitch and character set of a report font, as the forms name them.
enum class TFontPitch { Default, Fixed, Variable };
constexpr int DefaultCharset = 1;
constexpr int CyrillicCharset = 204;

struct TReportFont {
    QString Name;
    double Size = 10; // points
    TFontPitch Pitch = TFontPitch::Default;
    int Charset = DefaultCharset;
    int Stretch = 100; // width of the glyphs in percent of their own
    bool operator==(const TReportFont&) const = default;
};

// The Qt font of a report font: black plain text in points; "Courier New" and
// "Arial" fall back to their metric twins when the system lacks them.
QFont QtFontOf(const TReportFont& font);
// Printed width of the text in millimetres on the device.
double TextWidthMM(const TReportFont& font, const QString& text, const QPaintDevice* device);

// The page of a print job. Coordinates are millimetres from the top-left
// corner of the sheet, x to the right and y downwards; a text's y is its
// baseline and its x where the first character begins. The device set-up
// (printer, orientation, paper) comes before BeginDoc.
class TReportCanvas {
public:
    virtual ~TReportCanvas() = default;

    // The installed printer whose name is name, ignoring case, or else the
    // first whose name, " on " and its port contains name, ignoring case; an
    // empty name never matches. Without a match the
    // current printer stays and the result is false. Either way the job
    // starts on the printer's own paper.
    virtual bool SelectPrinter(const QString& name) = 0;
    virtual void SetOrientationPortrait() = 0;
    // paperCode 0 asks for a custom size of width x height millimetres, passed
    // on in tenths of a millimetre. Nothing changes (false) when either side
    // is 0 or less or the printer does not take the size.
    virtual bool SetPaperSize(int paperCode, double width, double height) = 0;

    // Opens the page for drawing; false with the reason in error.
    virtual bool BeginDoc(QString& error) = 0;
    // Sends the page; false with the reason when it did not go out.
    virtual bool EndDoc(QString& error) = 0;
    // Drops the page after a failure: nothing is sent.
    virtual void AbortDoc() = 0;

    // Black plain text; resets pitch and character set to their defaults. A
    // size of 0 or less changes nothing.
    void SetFont(const QString& name, double size);
    void SetFontPitch(TFontPitch pitch);
    void SetFontCharset(int charset);
    // Glyphs narrower (below 100) or wider than the font's own, in percent.
    void SetFontStretch(int percent);
    const TReportFont& Font() const { return m_font; }
    // Printed width of the text in millimetres, in the current font.
    double WidthOf(const QString& text) const { return TextWidth(text); }
    // Width of the sheet the page is drawn on, in millimetres.
    virtual double PageWidth() const = 0;

    void GotoXY(double x, double y);
    double GetXPos() const { return m_x; }
    void SetXPos(double x) { m_x = x; }
    double GetYPos() const { return m_y; }
    void SetYPos(double y) { m_y = y; }

    // The whole text at (x, y); the current position does not move.
    void PrintXY(double x, double y, const QString& text);
    // The text at the current position, which then moves right by the
    // text's printed width.
    void Print(const QString& text);
    // The image stretched into the rectangle (x1, y1) - (x2, y2).
    void PrintBitmapRect(double x1, double y1, double x2, double y2, const QImage& image);

protected:
    virtual void DrawText(double x, double y, const QString& text) = 0;
    virtual double TextWidth(const QString& text) const = 0;
    virtual void DrawImage(double x1, double y1, double x2, double y2, const QImage& image) = 0;
    virtual void FontChanged() {}

private:
    TReportFont m_font;
    double m_x = 0;
    double m_y = 0;
};
