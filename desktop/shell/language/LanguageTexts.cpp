#include "LanguageTexts.h"

#include "IniReader.h"
#include "ProgramFolder.h"

#include <array>

namespace quorvix {
namespace {

constexpr MessageKey kMessages[] = {
    {"MD1", "The currently opened document has been modified.\nSave changes to it?"},
    {"MD2", "PDA device has been connected successfully."},
    {"MD3", "System can not connect to PDA device."},
    {"MD4", "PDA device has been disconnected."},
    {"VD3", "The currently opened document has been modified.\nSave changes to it?"},
    {"VD4",
     "Current document has been signed, but not password protected.\nWould you like to save it "
     "securely?"},
    {"VD5", "Current document has been protected successfully."},
    {"VD6", "The opened document is already protected."},
    {"VD7", "The opened document is not protected."},
    {"VD8", "Protection has been removed successfully."},
    {"VD9", "Document does not contain any signatures."},
    {"VD10", "Document contains %i signatures:\n\n"},
    {"VD11", "Signature %i:\n"},
    {"VD12", "Date: "},
    {"VD13", "Signature Security: "},
    {"VD14", "Signature Data was not modified.\n"},
    {"VD15", "Signature Data was modified.\n"},
    {"VD16", "Configuration file does not contain valid information about signatures."},
    {"VD17", "Signature page number is not valid."},
    {"VD18", "Current page has been modified.\nDo you want to save changes before continue?"},
    {"VD19", "The entered text is not saved.\nDo you want to save it before continue?"},
    {"VD20", "The entered signature is not saved.\nDo you want to save it before continue?"},
    {"VD21", "The entered picture is not saved.\nDo you want to save it before continue?"},
    {"VD22", "The entered ink is not saved.\nDo you want to save it before continue?"},
    {"VD23", "The opened document is protected.\nPlease unprotect it before continue."},
    {"VD24", "Application failed to retrieve time from the server. Do you want to try once again?"},
    {"VD25", "The document could not be saved as\n%s"},
    // Work in a tool window the user said to keep could not be written.
    {"TW1",
     "What the tool window holds could not be written into the document.\nIt is still in the window; nothing "
     "else was done."},
    // Why a document did not open: its file's name, then the reason.
    {"OR1", "\"%s\" cannot be opened: the file does not exist."},
    {"OR2", "\"%s\" cannot be opened: the file cannot be read."},
    {"OR3", "\"%s\" cannot be opened: it is not a document file."},
    {"OR4", "\"%s\" cannot be opened: it is larger than the %i MB a document may have."},
    {"OR5", "\"%s\" cannot be opened: it is not a PDF document."},
    {"OR6", "\"%s\" cannot be opened: a password is needed to open it."},
    {"OR7", "\"%s\" cannot be opened: the document is damaged and cannot be read."},
    {"OR8", "\"%s\" cannot be opened: the document is damaged and has no page that can be shown."},
    // Signature files: the program's own texts, then the signing library's
    // reasons why a file does not open, which it gives in these words.
    {"SF1", "Cannot encrypt signature data"},
    {"SF2", "Signature file is not valid"},
    {"SF3", "Cannot save the signature file."},
    {"SF4", "Cannot load the key."},
    {"SF5", "The key is not private. Cannot extract the data."},
    {"SF6", "BlowFish Key is not valid."},
    {"SF7", "Signature hash cannot be decrypted. Probably, the Private key is not valid."},
    {"SF8", "Signature checksum is not valid."},
    {"SF9", "The signature file is empty."},
    {"SF10", "The signature file cannot be read."},
    {"SF11", "The signature file is incomplete: it has been cut short or damaged."},
    // The lines a signature went into the document without: the sentence,
    // the names of the lines, the word that joins two of them.
    {"SL1", "The signature is in the document, but %s could not be added below it."},
    {"SL2", "the time-stamp line"},
    {"SL3", "the identifier line"},
    {"SL4", "the custom text line"},
    {"SL5", "and"},
    // The signing process.
    {"SP1", "The Signatures.xml file is not found. \nPlease load XML configuration first."},
    {"SP2",
     "The Signing process is started but not finished.\nPlease make your choice:\n\nYES - continue process\nNO - "
     "start from the begining, clean document\nCANCEL - exit process, clean configuration"},
    {"SP3", "The configuration file \"%s\" cannot be read."},
    // The file chooser's question before it replaces a file, and its caption.
    {"BD1", "%s already exists.\nDo you want to replace it?"},
    {"BD2", "Confirm Save As"},
    // The main window, the settings dialog and the connect dialog.
    {"FR1", "The main window could not be created."},
    {"FR2", "The settings could not be saved."},
    {"FR3", "No Network Adapters Found on System."},
    // Failures of the document commands that would otherwise pass unseen.
    {"VD50", "The password is wrong."},
    {"VD51", "The protection could not be removed."},
    {"VD52", "The text \"%s\" was not found in the document."},
    {"VD53", "The document cannot be mailed: no mail program is set up on this computer."},
    {"VD54", "The document cannot be shown: no PDF viewer is set up on this computer."},
    {"VD60",
     "The signature cannot be sealed: there is no key file (.pvk or .puk) in the program folder\n%s\nPut the key "
     "file there and start the program again. Nothing was written; the signature is kept."},
    // The picture box: a chosen file that no reader takes.
    {"PF1", "\"%s\" cannot be read as a picture."},
    // A protection the user asked for that did not come about.
    {"PR1", "Current document could not be protected.\nIt has been left as it was."},
    {"PR2",
     "Current document could not be protected.\nIt has been left as it was, and has not been saved, mailed or "
     "shown."},
    // The page text that could not be written.
    {"ET1", "The text could not be saved as\n%s"},
    // An edit the signing library could not write, a print that did not
    // come about, and what the signature report says of a record or a
    // document it cannot read.
    {"VD65",
     "The change could not be written into the document, which has been left as it was.\nThe temporary folder may "
     "be full."},
    {"VD66", "The document was not printed."},
    {"VD67", "This signature cannot be checked with the key beside the program.\n"},
    {"VD68", "The document could not be read, so its signatures cannot be shown."},
};

constexpr DialogKey kDialogs[] = {
    {"FD1", "Find"},
    {"FD2", "Find"},
    {"FD3", "Cancel"},
    {"KD1", "Connect to PDA"},
    {"KD2", "Network Adapter:"},
    {"KD3", "IP Address:"},
    {"KD4", "Port:"},
    {"KD5", "Connect"},
    {"KD6", "Cancel"},
    {"PD1", "Set Password"},
    {"PD2", "Display Password"},
    {"PD3", "OK"},
    {"PD4", "Cancel"},
    {"PD5", "Enter Password"},
    // Settings dialog and its pages.
    {"SD1", "Settings"},
    {"SD2", "Draw"},
    {"SD3", "Signature"},
    {"SD4", "Picture"},
    {"SD5", "TimeStamp"},
    {"SD6", "OK"},
    {"SD7", "Cancel"},
    {"PT1", "Pen Settings"},
    {"PT2", "Color:"},
    {"PT3", "Width:"},
    {"PT4", "Font Settings"},
    {"PT5", "Select Font"},
    {"PT6", "Save Ink Automatically"},
    {"PT7", "Sample"},
    {"PS1", "Signature Options"},
    {"PS2", "Make signature Time Stamp visible"},
    {"PS3", "Make signature Identificator visible:"},
    {"PS4", "Insert Custom Text above signature:"},
    {"PS5", "Font Settings"},
    {"PS6", "Color:"},
    {"PS7", "Select Font"},
    {"PP1", "Keep picture Aspect Ratio"},
    {"PP2", "Fit picture to selection frame"},
    {"PP3", "Size Method"},
    {"PN1", "Use NTP Server Time Stamp for Signature"},
    {"PN2", "NTP Server Address"},
    // About box: caption, version line, documentation link, the two buttons.
    {"AD1", "About Quorvix"},
    {"AD2", "Version"},
    {"AD3", "Quorvix documentation"},
    {"AD6", "OK"},
    {"AD7", "Cancel"},
    // Custom zoom, the wait for the time server, the font chooser and the
    // page's shortcut menu.
    {"ZD1", "Zoom"},
    {"ZD2", "Custom Zoom Level:"},
    {"WD1", "Retrieving the World Time..."},
    {"WD2", "Retrieving the World Time, please wait..."},
    {"XD1", "Font Selection"},
    {"XD2", "Font"},
    {"XD3", "Size"},
    {"XD4", "Style"},
    {"XD5", "Bold"},
    {"XD6", "Italic"},
    {"XD7", "Sample"},
    {"CM1", "Copy"},
    // The kinds of file the choosers offer, without their patterns.
    {"FL1", "Portable Document Format files"},
    {"FL2", "Portable Document Format"},
    {"FL3", "Quorvix Signature files"},
    {"FL4", "XML Configuration files"},
    {"FL5", "All Files"},
    {"FL6", "Bitmap Files"},
    {"FL7", "CompuServe GIF Files"},
    {"FL8", "JPEG 2000 Files"},
    {"FL9", "JPEG 2000 Codestream Files"},
    {"FL10", "JPEG Files"},
    {"FL11", "PCX Files"},
    {"FL12", "PGX (Grayscale) Files"},
    {"FL13", "Portable Network Graphics Files"},
    {"FL14", "PNM Files"},
    {"FL15", "Sun Rasterfiles"},
    {"FL16", "Targa Image Files"},
    {"FL17", "Tag Image File Format"},
    {"FL18", "All Picture Files"},
    {"FL19", "Text Files"},
};

// The file's text of a key, or the English text when no language is active,
// the file cannot be read or the key is missing or empty.
QString FileTextOr(const QString& languageName, const QString& languageFile, const QString& section, const QString& key,
                   const QString& english)
{
    if (!IsLanguageActive(languageName)) return english;
    CIniReader reader(languageFile);
    if (!reader.Load()) return english;
    const QString text = reader.GetValue(section, key, QString());
    return text.isEmpty() ? english : text;
}

}  // namespace

std::span<const MessageKey> MessageKeys()
{
    return kMessages;
}

QString BuiltInMessage(const QString& key)
{
    for (const MessageKey& m : kMessages)
        if (key == QLatin1String(m.key)) return QString::fromLatin1(m.text);
    return {};
}

std::span<const DialogKey> DialogKeys()
{
    return kDialogs;
}

QString BuiltInDialogText(const QString& key)
{
    for (const DialogKey& d : kDialogs)
        if (key == QLatin1String(d.key)) return QString::fromLatin1(d.text);
    return {};
}

QString FileKindKey(const QString& description)
{
    for (const DialogKey& d : kDialogs)
        if (QLatin1String(d.key).startsWith(QLatin1String("FL")) && description == QLatin1String(d.text))
            return QString::fromLatin1(d.key);
    return {};
}

QString FillIn(const QString& text, const QString& name, qlonglong number)
{
    QString filled;
    filled.reserve(text.size() + name.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == 's' || text[i + 1] == 'i')) {
            filled += text[i + 1] == 's' ? name : QString::number(number);
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

QString LanguageFilePath(const QString& languageName)
{
    return win::ProgramFolder() + languageName + ".lng";
}

bool IsLanguageActive(const QString& languageName)
{
    return languageName != kEnglish;
}

QString MessageText(const QString& languageName, const QString& languageFile, const QString& key)
{
    const QString english = BuiltInMessage(key);
    QString text = FileTextOr(languageName, languageFile, QStringLiteral("Messages"), key, english);
    // The English texts hold real line breaks and no '*'.
    if (text != english) text.replace('*', '\n');
    return text;
}

QString DialogText(const QString& languageName, const QString& languageFile, const QString& key)
{
    return FileTextOr(languageName, languageFile, QStringLiteral("Dialogs"), key, BuiltInDialogText(key));
}

}  // namespace quorvix
