#pragma once
// The reader child: the libraries that read workbooks and Access files are
// not ours to make safe, so they run in a process of their own that writes
// the table to a file for the program (data/isolated_reader.h starts it).
//
//   tagora-table-reader names <kind> <path> <reply file>
//   tagora-table-reader table <kind> <path> <table> <0|1 header> <reply file>
//
// <kind> is "access" or "workbook". Exit 0: the reply holds the names or
// the table; exit kRefusedExit: the reply holds the reader's message.
// Anything else means the reader failed.
constexpr int kRefusedExit = 3;

int RunTableReaderChild(int argc, char** argv);
