#!/usr/bin/python3
"""Reads a feed with the distribution's feedparser and checks what a feed
reader relies on: no error at all (bozo 0), the board's title and author,
ids that are unique and name-based UUIDs, a date and a title for every
entry, and, when given, the texts a hostile board put into it, back as the
same text.

Usage: check_feed.py <feed> <entries> [<text that must come back>...]
"""
import re
import sys

import feedparser


def main():
    path, expected_entries = sys.argv[1], int(sys.argv[2])
    texts = sys.argv[3:]
    feed = feedparser.parse(path)
    problems = []
    if feed.bozo:
        problems.append(f"not well-formed: {feed.get('bozo_exception')!r}")
    if feed.version != "atom10":
        problems.append(f"read as {feed.version!r}, not Atom 1.0")
    if not feed.feed.get("title") or not feed.feed.get("author"):
        problems.append("the feed lacks its title or author")
    if not feed.feed.get("updated_parsed"):
        problems.append("the feed's updated date is unreadable")
    if len(feed.entries) != expected_entries:
        problems.append(f"{len(feed.entries)} entries, not {expected_entries}")
    uuid = re.compile(r"urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
    ids = [entry.get("id", "") for entry in feed.entries]
    if len(set(ids)) != len(ids):
        problems.append("two entries share an id")
    for entry in feed.entries:
        if not uuid.match(entry.get("id", "")):
            problems.append(f"entry id {entry.get('id')!r} is no name-based UUID")
        if " in " not in entry.get("title", ""):
            problems.append(f"entry title {entry.get('title')!r}")
        if not entry.get("updated_parsed"):
            problems.append(f"entry {entry.get('title')!r} has no readable date")
        if entry.content[0].type != "text/plain":
            problems.append(f"entry {entry.get('title')!r} is {entry.content[0].type}, not text")
    everything = "\n".join(e.title + "\n" + e.content[0].value for e in feed.entries)
    for text in texts:
        if text not in everything:
            problems.append(f"{text!r} did not come back as text")
    for problem in problems:
        print(f"{path}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
