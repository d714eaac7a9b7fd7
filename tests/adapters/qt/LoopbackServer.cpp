#include "tests/adapters/qt/LoopbackServer.h"

#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>

#include <stdexcept>

namespace dunmora::test {

namespace {

// Valid for 127.0.0.1 alone, until the end of 2049. The key protects nothing.
constexpr auto kCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBWjCCAQCgAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w
LjEwHhcNMDAwMTAxMDAwMDAwWhcNNDkxMjMxMDAwMDAwWjAUMRIwEAYDVQQDDAkx
MjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjOPQMBBwNCAARCAjB+FRd7Pv9ya7Tc
ZgHFdFO5ZyAaX7qRblH5Eh6Y1wgfahHxjAlbX8j5qUd/PqMi8LNRNujpN02CC7Qj
YKRRo0MwQTAPBgNVHREECDAGhwR/AAABMA8GA1UdEwEB/wQFMAMBAf8wHQYDVR0O
BBYEFEU1LnjsPlUcfYY1HLCHWgBIk/JhMAoGCCqGSM49BAMCA0gAMEUCIQDAfV7D
z8fWj8WTpaaAiV/z0h3QIoS/7cyu08TaqLmk7wIgBeUnGLW1a7yhE9s9Z6EYREAz
lyrQmKyEmuj/bavRIqI=
-----END CERTIFICATE-----
)";
constexpr auto kKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgfnMqXTOv1baaXSDV
ZcAVfQJWENhJ+GNdKNkFi8/d2gyhRANCAARCAjB+FRd7Pv9ya7TcZgHFdFO5ZyAa
X7qRblH5Eh6Y1wgfahHxjAlbX8j5qUd/PqMi8LNRNujpN02CC7QjYKRR
-----END PRIVATE KEY-----
)";

std::unique_ptr<QTcpServer> serverOf(LoopbackServer::Protocol protocol)
{
    if (protocol == LoopbackServer::Protocol::Http) {
        return std::make_unique<QTcpServer>();
    }
    auto configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(LoopbackServer::certificate());
    configuration.setPrivateKey(QSslKey(QByteArray(kKey), QSsl::Ec));
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    return server;
}

}  // namespace

LoopbackServer::LoopbackServer(Protocol protocol) : protocol_(protocol), server_(serverOf(protocol))
{
    QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, server_.get(),
                     [this] { accept(); });
    if (!server_->listen(QHostAddress::LocalHost)) {
        throw std::runtime_error(server_->errorString().toStdString());
    }
}

std::string LoopbackServer::url(const std::string& path) const
{
    return (protocol_ == Protocol::Https ? "https" : "http") + std::string("://127.0.0.1:") +
           std::to_string(server_->serverPort()) + path;
}

QSslCertificate LoopbackServer::certificate()
{
    return QSslCertificate(QByteArray(kCertificate));
}

void LoopbackServer::respondWith(const QByteArray& bytes)
{
    respond = [bytes](const std::string& /*path*/, QTcpSocket& socket) {
        socket.write(bytes);
        socket.disconnectFromHost();
    };
}

void LoopbackServer::accept()
{
    while (auto* const socket = server_->nextPendingConnection()) {
        last = socket;
        QObject::connect(socket, &QTcpSocket::readyRead, server_.get(),
                         [this, socket] { read(*socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        read(*socket);
    }
}

void LoopbackServer::read(QTcpSocket& socket)
{
    const auto head = socket.peek(1 << 16);
    if (!head.contains("\r\n\r\n")) {
        return;
    }
    socket.skip(head.size());
    requests.push_back(head.toStdString());
    const auto words = head.split(' ');
    respond(words.value(1).toStdString(), socket);
}

QByteArray httpResponse(int status, const QByteArray& body, const QByteArray& headers)
{
    return "HTTP/1.1 " + QByteArray::number(status) +
           " Status\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + headers + "\r\n" + body;
}

}  // namespace dunmora::test
