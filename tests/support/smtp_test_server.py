#!/usr/bin/env python3
"""Loopback SMTP server for the mail tests: implicit TLS, AUTH with the given
users and password, and every accepted message written as JSON to a folder.

Prints "PORT <n>" once it listens, then serves until it is terminated.
"""

import argparse
import asyncio
import email
import json
import logging
import os
import signal
import ssl
import sys
import warnings
from email import policy

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Recorder:
    def __init__(self, outdir):
        self.outdir = outdir
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        content = envelope.original_content or envelope.content
        if isinstance(content, str):
            content = content.encode("utf-8", "surrogateescape")
        parsed = email.message_from_bytes(content, policy=policy.default)
        raw = email.message_from_bytes(content, policy=policy.compat32)
        parts = []
        for part in parsed.walk():
            if part.is_multipart():
                continue
            payload = part.get_payload(decode=True) or b""
            parts.append({
                "contentType": part.get_content_type(),
                "charset": part.get_content_charset(),
                "disposition": part.get_content_disposition(),
                "filename": part.get_filename(),
                "transferEncoding": part.get("Content-Transfer-Encoding"),
                "text": payload.decode(part.get_content_charset() or "utf-8", "replace"),
            })
        from_header = parsed["From"]
        record = {
            "login": session.auth_data,
            "mailFrom": envelope.mail_from,
            "rcptTos": envelope.rcpt_tos,
            "fromName": from_header.addresses[0].display_name if from_header.addresses else "",
            "fromAddress": from_header.addresses[0].addr_spec if from_header.addresses else "",
            "to": str(parsed["To"]),
            "subject": str(parsed["Subject"]),
            "rawSubject": raw["Subject"],
            "rawFrom": raw["From"],
            "headerNames": list(raw.keys()),
            "parts": parts,
        }
        self.count += 1
        path = os.path.join(self.outdir, "msg-%04d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(path + ".tmp", path)
        return "250 OK"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cert", required=True)
    ap.add_argument("--key", required=True)
    ap.add_argument("--user", action="append", default=[])
    ap.add_argument("--password", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()

    # TLS comes first on every connection, so the warnings about AUTH
    # without STARTTLS do not apply here.
    warnings.filterwarnings("ignore")
    logging.getLogger("mail.log").setLevel(logging.ERROR)

    users = {u.encode() for u in args.user}
    password = args.password.encode()

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and auth_data.login in users and auth_data.password == password
        return AuthResult(success=ok, handled=False, auth_data=auth_data.login.decode() if ok else None)

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(args.cert, args.key)
    recorder = Recorder(args.out)

    def factory():
        # TLS is there from the first byte, so AUTH needs no STARTTLS.
        return SMTP(recorder, hostname="localhost", authenticator=authenticator,
                    auth_required=True, auth_require_tls=False)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(factory, host="127.0.0.1", port=0, ssl=context))
    port = server.sockets[0].getsockname()[1]
    print("PORT %d" % port, flush=True)
    loop.add_signal_handler(signal.SIGTERM, loop.stop)
    try:
        loop.run_forever()
    finally:
        server.close()
        loop.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
