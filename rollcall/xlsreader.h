#pragma once

// libfreexl 1.0.6 overruns its buffers on some damaged files (found by
// fuzzing), so the .xls reader hands its work to a helper program of its
// own, installed beside the program; a crash or a hang there only means
// that the file cannot be read. The helper's contract:
//
//   ketang-xls-reader sheets FILE NAME         the sheet list
//   ketang-xls-reader cells SHEET FILE NAME    the cells of sheet SHEET (from 0)
//
// NAME is the file as messages name it. The helper writes one report on its
// standard output and ends with status 0: a bool, true when the library read
// the file, then the result as a QByteArray, or else the error message as a
// QString (QDataStream). Any other ending, or no ending within 10 s, means
// that the file cannot be read.

inline constexpr char kXlsReaderProgram[] = "ketang-xls-reader";
