#pragma once
// A thread that opens and closes many files of its own (a content checker) gets a descriptor table
// of its own: in a process whose threads share one table, every open and close takes the table's
// lock and every read takes a reference on the file, which costs a tenth of a warm search when two
// threads do it at once.
namespace platform {

// Gives the calling thread a table of its own that holds only standard input, output and error
// (the copies of the other descriptors are closed in it; the process's own stay open, and its
// record locks, which belong to the shared table, stay held). Descriptors the thread opens after
// this are its own and are released with it. False where the system refuses (and in a build with
// ThreadSanitizer): the thread then goes on with the shared table.
bool UsePrivateDescriptorTable();

}  // namespace platform
