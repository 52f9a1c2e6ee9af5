#pragma once

#include <QString>

// The folder that holds what the teacher edits: "data" beside the
// executable, or the user's own data folder that start-up chose instead (see
// datafolderchoice.h). Paths are built at the moment of use, so a file that
// appears while the program runs is found.
class DataFolder
{
public:
    // The folder that holds the executable, unless a test chose another.
    static QString baseDir();
    static void setBaseDirForTests(const QString &dir);

    // The data folder in use: baseDir()/data until start-up chose another;
    // a test's base folder wins over that choice.
    static QString folder();
    static void use(const QString &folder);

    static QString path(const QString &relative); // folder()/relative
    static QString database();                    // data/mingdan.db
    static QString pointerSettings();             // data/jbset.ini
    static QString voiceInstaller();              // data/ttscn.sh
    static QString moviePlayer();                 // data/FPlayer
    static QString demoMovie();                   // data/shower.swf
    static QString soundFolder();                 // data/voice

    // Whether a sound name can name a file inside data/voice: not empty, and
    // nothing that leads to another folder (separators, "..", NUL).
    static bool isPlainSoundName(const QString &soundName);

    // The WAV file of a sound name inside data/voice, matched without regard
    // to case ("风铃.WAV" and "风铃.wav" are one file). Empty when the name is
    // not a plain file name or no such file exists.
    static QString soundFile(const QString &soundName);
};
