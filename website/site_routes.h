#pragma once

class QHttpServer;
struct SiteConfig;

// The three pages Tikedit calls: /ag2/login.asp, /ag2/addmantype.asp and
// /ag2/save2alltypeq12345.asp. config must outlive the server.
void installRoutes(QHttpServer &server, const SiteConfig &config);
