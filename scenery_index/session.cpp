/*
 * Runs a library session in steps that share one Session: open_session names the library and opens
 * its database, scan_session brings that database up to date, and session_notes lists what could
 * not be used. The steps need that order, since scanning works on the db and the library that
 * opening left behind.
 */
#include "scenery_index/session.h"

namespace scenery_index {

bool open_session(const SessionRequest& request, Session& session, std::string& error) {
  if (!request.inputs.empty() && !name_library(request.inputs, request.windows_root, session.named, error))
    return false;
  // A database named in the request wins over the library's default. With neither a database nor
  // inputs there is no library key to derive a path from, so the request is refused.
  if (!request.database.empty()) {
    session.database_file = path_from_utf8(request.database);
  } else if (request.inputs.empty()) {
    error = "name a scenery.cfg, folders or the database";
    return false;
  } else if (auto d = default_database_path(session.named.key, session.named.label, error)) {
    session.database_file = *d;
  } else {
    return false;
  }
  Database::Options options;
  options.rebuild = request.rebuild;
  options.read_only = !request.scan;
  session.db = Database::open(session.database_file, session.named.key, options, error);
  return session.db != nullptr;
}

bool scan_session(const SessionRequest& request, Session& session, std::string& error) {
  if (!request.scan) return true;
  if (!session.db) {
    error = "the database is not open";
    return false;
  }
  session.scanned = scan_library(*session.db, session.named.lib, session.summary, error, request.scan_options);
  // A first scan that did not end leaves no database behind.
  if (!session.scanned) session.discarded = close_and_discard_if_created(session.db);
  return session.scanned;
}

std::vector<std::string> session_notes(const Session& session) {
  std::vector<std::string> notes;
  for (const Diagnostic& d : session.named.diagnostics)
    notes.push_back("scenery.cfg line " + std::to_string(d.line) + ": " + d.reason);
  for (const std::string& p : session.summary.area_problems) notes.push_back(p);
  return notes;
}

}  // namespace scenery_index
