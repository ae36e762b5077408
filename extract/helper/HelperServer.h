#pragma once
// The helper's side of the socket: reads one request at a time, reads the document it was handed
// and streams its text back as frames.
namespace extract::helper {

// Serves requests on socket until the program closes its end; returns the exit status.
int ServeRequests(int socket);

}  // namespace extract::helper
