#!/usr/bin/python3
"""An FTP server on 127.0.0.1 for fault tests, built on pyftpdlib.

Usage: faulty_ftp_server.py PORT ROOT STATE_DIR BYTES_PER_SECOND

Serves ROOT for "user"/"pass" with write access, one process per session. Downloads are throttled to
BYTES_PER_SECOND (0: no limit). The first download of a file whose name begins with one of these words
fails half way, the next one succeeds (STATE_DIR remembers which files have failed once):

  abort  the server stops sending and answers "426 ... transfer aborted"
  cut    the session's process dies: control and data connections drop without a word
  short  the server sends half the file, closes the data connection and answers "226 Transfer complete"
"""

import errno
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, FileProducer, ThrottledDTPHandler, _FileReadWriteError
from pyftpdlib.servers import MultiprocessFTPServer

FAULTS = ("abort", "cut", "short")


class HalfProducer(FileProducer):
    """Sends the first half of the file, then fails the way the fault asks."""

    def __init__(self, file, type, limit, fault):
        super().__init__(file, type)
        self.left = limit
        self.fault = fault

    def more(self):
        if self.left > 0:
            data = super().more()[: self.left]
            self.left -= len(data)
            return data
        if self.fault == "abort":
            raise _FileReadWriteError(errno.EIO, os.strerror(errno.EIO))
        if self.fault == "cut":
            os._exit(1)
        return b""


class Handler(FTPHandler):
    state_dir = ""
    # sendfile() would send the file past the producer that breaks it.
    use_sendfile = False

    def ftp_RETR(self, file):
        name = os.path.basename(file)
        fault = next((word for word in FAULTS if name.startswith(word)), None)
        marker = os.path.join(self.state_dir, name + ".failed")
        if fault is None or os.path.exists(marker):
            return super().ftp_RETR(file)
        open(marker, "w").close()
        fd = self.run_as_current_user(self.fs.open, file, "rb")
        half = os.path.getsize(file) // 2
        self.push_dtp_data(HalfProducer(fd, self._current_type, half, fault), isproducer=True, file=fd,
                           cmd="RETR")
        return file


def main():
    port, root, state_dir, rate = int(sys.argv[1]), sys.argv[2], sys.argv[3], int(sys.argv[4])
    authorizer = DummyAuthorizer()
    authorizer.add_user("user", "pass", root, perm="elradfmwMT")
    Handler.authorizer = authorizer
    Handler.state_dir = state_dir
    if rate > 0:
        ThrottledDTPHandler.write_limit = rate
        Handler.dtp_handler = ThrottledDTPHandler
    MultiprocessFTPServer(("127.0.0.1", port), Handler).serve_forever()


if __name__ == "__main__":
    main()
