#pragma once

#include <QCoreApplication>

class MainWindow;

// The window's file commands: a document's values to and from a document data file, and a
// template to and from a template package. Each call is one command of the window's menus;
// failures and refusals are reported to the user, nothing is thrown at the caller except
// database failures of the workspace commands they run (opening the document).
class FileCommands
{
    Q_DECLARE_TR_FUNCTIONS(FileCommands)
public:
    explicit FileCommands(MainWindow &window) : window_(window) {}

    // Document > Export values: the open document's slots under the selected template's name.
    void ExportDocumentData();
    // Document > Import values: reads the file off the window's thread (the loading window
    // shows, the window keeps painting and the listener keeps answering), opens the template
    // the file names and fills its document.
    void ImportDocumentData();
    // Template > Export: the selected template to a package file.
    void ExportTemplate();
    // Template > Import: a package file as a new template at the end of the list.
    void ImportTemplate();

    // The same imports for a file named on the command line or handed over by a later start:
    // a template package becomes a new template, anything else is read as document values.
    void OpenFile(const QString &path);
    // Document > Import values without the file dialog.
    void ImportDocumentDataFile(const QString &path);
    // Template > Import without the file dialog.
    void ImportTemplateFile(const QString &path);
    // Whether path holds a template package (an SQLite file) rather than document values.
    static bool IsTemplatePackage(const QString &path);

private:
    MainWindow &window_;
};
