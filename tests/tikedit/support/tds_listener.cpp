#include "tds_listener.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

namespace {

// Message types of the packet header.
constexpr quint8 kBatch = 0x01;
constexpr quint8 kRpc = 0x03;
constexpr quint8 kReply = 0x04;
constexpr quint8 kAttention = 0x06;
constexpr quint8 kLogin7 = 0x10;
constexpr quint8 kPrelogin = 0x12;
constexpr int kPacketSize = 4096;

// Status bits of DONE tokens.
constexpr quint16 kDoneMore = 0x0001;
constexpr quint16 kDoneError = 0x0002;
constexpr quint16 kDoneCount = 0x0010;
constexpr quint16 kDoneAttention = 0x0020;

QString fromUtf16(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(quint8(bytes.at(i)) | (quint8(bytes.at(i + 1)) << 8)));
    return text;
}

QByteArray toUtf16(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xff);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

// Little-endian writers for the reply.
class Writer
{
public:
    void u8(quint8 v) { m_bytes += char(v); }
    void u16(quint16 v)
    {
        u8(v & 0xff);
        u8(v >> 8);
    }
    void u32(quint32 v)
    {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    void u64(quint64 v)
    {
        u32(v & 0xffffffffu);
        u32(v >> 32);
    }
    void bytes(const QByteArray &b) { m_bytes += b; }
    void bVarchar(const QString &text)
    {
        u8(quint8(text.size()));
        bytes(toUtf16(text));
    }
    void usVarchar(const QString &text)
    {
        u16(quint16(text.size()));
        bytes(toUtf16(text));
    }
    const QByteArray &data() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Little-endian reader over a request; reads past the end give zeros and set failed.
class Reader
{
public:
    explicit Reader(QByteArray bytes)
        : m_bytes(std::move(bytes))
    { }
    bool atEnd() const { return m_at >= m_bytes.size(); }
    bool failed() const { return m_failed; }
    QByteArray take(qint64 n)
    {
        if (n < 0 || m_at + n > m_bytes.size()) {
            m_failed = true;
            m_at = m_bytes.size();
            return {};
        }
        const QByteArray part = m_bytes.mid(m_at, n);
        m_at += n;
        return part;
    }
    quint64 number(int size)
    {
        const QByteArray part = take(size);
        quint64 value = 0;
        for (int i = part.size() - 1; i >= 0; --i)
            value = (value << 8) | quint8(part.at(i));
        return value;
    }
    quint8 u8() { return quint8(number(1)); }
    quint16 u16() { return quint16(number(2)); }
    quint32 u32() { return quint32(number(4)); }
    quint64 u64() { return number(8); }
    void skip(qint64 n) { take(n); }

private:
    QByteArray m_bytes;
    qint64 m_at = 0;
    bool m_failed = false;
};

bool isCharType(quint8 type)
{
    return type == 0xA7 || type == 0xAF || type == 0xE7 || type == 0xEF || type == 0x23
        || type == 0x63;
}

// One RPC parameter's type information and value (see the TDS documentation's TYPE_INFO).
TdsParameter readParameter(Reader &in)
{
    TdsParameter parameter;
    const quint8 nameLength = in.u8();
    parameter.name = fromUtf16(in.take(nameLength * 2));
    in.u8(); // status flags
    parameter.type = in.u8();
    const quint8 type = parameter.type;
    auto byteLengthValue = [&] {
        const quint8 length = in.u8();
        parameter.isNull = length == 0;
        parameter.value = in.take(length);
    };
    switch (type) {
    case 0x1F: // null
        parameter.isNull = true;
        break;
    case 0x30:
    case 0x32:
        parameter.value = in.take(1);
        break;
    case 0x34:
        parameter.value = in.take(2);
        break;
    case 0x38:
    case 0x3A:
    case 0x3B:
    case 0x7A:
        parameter.value = in.take(4);
        break;
    case 0x3C:
    case 0x3D:
    case 0x3E:
    case 0x7F:
        parameter.value = in.take(8);
        break;
    case 0x26: // intn, bitn, fltn, moneyn, datetimn, guid
    case 0x68:
    case 0x6D:
    case 0x6E:
    case 0x6F:
    case 0x24:
        in.u8();
        byteLengthValue();
        break;
    case 0x6A: // decimaln, numericn
    case 0x6C:
        in.skip(3);
        byteLengthValue();
        break;
    case 0x28: // daten
        byteLengthValue();
        break;
    case 0x29: // timen, datetime2n, datetimeoffsetn
    case 0x2A:
    case 0x2B:
        in.u8();
        byteLengthValue();
        break;
    case 0xA5: // varbinary, varchar, binary, char, nvarchar, nchar
    case 0xA7:
    case 0xAD:
    case 0xAF:
    case 0xE7:
    case 0xEF: {
        const quint16 maxLength = in.u16();
        if (isCharType(type))
            in.skip(5); // collation
        if (maxLength == 0xFFFF) {
            parameter.isMax = true;
            const quint64 total = in.u64();
            if (total == ~quint64(0)) {
                parameter.isNull = true;
                break;
            }
            while (!in.failed()) {
                const quint32 chunk = in.u32();
                if (chunk == 0)
                    break;
                parameter.value += in.take(chunk);
            }
        } else {
            const quint16 length = in.u16();
            parameter.isNull = length == 0xFFFF;
            if (!parameter.isNull)
                parameter.value = in.take(length);
        }
        break;
    }
    case 0x22: // image, text, ntext
    case 0x23:
    case 0x63: {
        in.u32();
        if (isCharType(type))
            in.skip(5);
        const quint32 length = in.u32();
        parameter.isNull = length == 0xFFFFFFFFu;
        if (!parameter.isNull)
            parameter.value = in.take(length);
        break;
    }
    default:
        in.take(-1); // a type this listener does not read: stop here
        break;
    }
    return parameter;
}

QString procedureName(quint16 id)
{
    static const char *const names[] = { "", "sp_cursor", "sp_cursoropen", "sp_cursorprepare",
        "sp_cursorexecute", "sp_cursorprepexec", "sp_cursorunprepare", "sp_cursorfetch",
        "sp_cursoroption", "sp_cursorclose", "sp_executesql", "sp_prepare", "sp_execute",
        "sp_prepexec", "sp_prepexecrpc", "sp_unprepare" };
    return id < std::size(names) ? QLatin1String(names[id]) : QStringLiteral("proc %1").arg(id);
}

// Where the statement text and the first value sit among a procedure's parameters.
int statementIndex(const QString &procedure)
{
    if (procedure == QLatin1String("sp_executesql"))
        return 0;
    if (procedure == QLatin1String("sp_prepexec") || procedure == QLatin1String("sp_prepare"))
        return 2;
    if (procedure == QLatin1String("sp_cursoropen"))
        return 1;
    return -1;
}

int firstValueIndex(const QString &procedure)
{
    if (procedure == QLatin1String("sp_executesql"))
        return 2;
    if (procedure == QLatin1String("sp_prepexec"))
        return 3;
    if (procedure == QLatin1String("sp_execute"))
        return 1;
    return -1;
}

TdsRequest readRpc(const QByteArray &payload)
{
    TdsRequest request;
    request.kind = TdsRequest::Kind::Rpc;
    Reader in(payload);
    in.skip(qint64(in.u32()) - 4); // ALL_HEADERS
    const quint16 nameLength = in.u16();
    request.procedure
        = nameLength == 0xFFFF ? procedureName(in.u16()) : fromUtf16(in.take(nameLength * 2));
    in.u16(); // option flags
    while (!in.atEnd() && !in.failed()) {
        const TdsParameter parameter = readParameter(in);
        if (in.failed())
            break;
        request.parameters << parameter;
    }
    const int index = statementIndex(request.procedure);
    if (index >= 0 && index < request.parameters.size())
        request.sql = request.parameters.at(index).utf16();
    return request;
}

void writeColumns(Writer &out, const TdsResultSet &result)
{
    out.u8(0x81);
    out.u16(quint16(result.columns.size()));
    for (const QString &column : result.columns) {
        out.u32(0); // user type
        out.u16(0x0001); // nullable
        out.u8(0x26); // intn
        out.u8(8);
        out.bVarchar(column);
    }
}

void writeRows(Writer &out, const TdsResultSet &result)
{
    for (const QList<qint64> &row : result.rows) {
        out.u8(0xD1);
        for (const qint64 value : row) {
            out.u8(8);
            out.u64(quint64(value));
        }
    }
}

void writeDone(Writer &out, quint8 token, quint16 status, quint64 count)
{
    out.u8(token);
    out.u16(status);
    out.u16(0xC1); // current command: SELECT
    out.u64(count);
}

void writeError(Writer &out, const QString &message)
{
    Writer body;
    body.u32(50000);
    body.u8(1); // state
    body.u8(16); // class
    body.usVarchar(message);
    body.bVarchar(QStringLiteral("tds-listener"));
    body.bVarchar(QString());
    body.u32(1);
    out.u8(0xAA);
    out.u16(quint16(body.data().size()));
    out.bytes(body.data());
}

void writeEnvChange(Writer &out, quint8 type, const QString &newValue, const QString &oldValue)
{
    Writer body;
    body.u8(type);
    body.bVarchar(newValue);
    body.bVarchar(oldValue);
    out.u8(0xE3);
    out.u16(quint16(body.data().size()));
    out.bytes(body.data());
}

QByteArray preloginReply()
{
    // VERSION, ENCRYPTION (not supported: no TLS at all), INSTOPT, MARS, terminator.
    const quint8 tokens[] = { 0x00, 0x01, 0x02, 0x04 };
    const quint16 lengths[] = { 6, 1, 1, 1 };
    Writer header;
    quint16 offset = sizeof(tokens) * 5 + 1;
    for (int i = 0; i < 4; ++i) {
        header.u8(tokens[i]);
        header.u8(offset >> 8);
        header.u8(offset & 0xff);
        header.u8(lengths[i] >> 8);
        header.u8(lengths[i] & 0xff);
        offset += lengths[i];
    }
    header.u8(0xFF);
    header.bytes(QByteArray::fromHex("100007d00000")); // 16.0.2000
    header.u8(0x02);
    header.u8(0x00);
    header.u8(0x00);
    return header.data();
}

QByteArray loginReply()
{
    Writer out;
    writeEnvChange(out, 1, QStringLiteral("ag2"), QStringLiteral("master"));
    // Collation of a Chinese_PRC_CI_AS database (LCID 0x0804).
    {
        Writer body;
        body.u8(7);
        body.u8(5);
        body.bytes(QByteArray::fromHex("0408d00000"));
        body.u8(0);
        out.u8(0xE3);
        out.u16(quint16(body.data().size()));
        out.bytes(body.data());
    }
    writeEnvChange(out, 4, QString::number(kPacketSize), QString::number(kPacketSize));
    Writer ack;
    ack.u8(1); // SQL interface
    ack.bytes(QByteArray::fromHex("74000004"));
    ack.bVarchar(QStringLiteral("Microsoft SQL Server"));
    ack.bytes(QByteArray::fromHex("10000fa0"));
    out.u8(0xAD);
    out.u16(quint16(ack.data().size()));
    out.bytes(ack.data());
    writeDone(out, 0xFD, 0, 0);
    return out.data();
}

TdsLogin readLogin(const QByteArray &payload)
{
    TdsLogin login;
    Reader in(payload);
    in.u32();
    login.tdsVersion = in.u32();
    auto field = [&payload](int at) {
        Reader position(payload.mid(at, 4));
        const quint16 offset = position.u16();
        const quint16 length = position.u16();
        return fromUtf16(payload.mid(offset, length * 2));
    };
    login.userName = field(40);
    login.database = field(68);
    return login;
}

class Link
{
public:
    Link(QTcpSocket &socket, QDeadlineTimer deadline)
        : m_socket(socket)
        , m_deadline(deadline)
    { }

    // The next message (all its packets), or nullopt when the client left or time ran out.
    std::optional<std::pair<quint8, QByteArray>> receive()
    {
        QByteArray payload;
        quint8 type = 0;
        while (true) {
            const QByteArray header = read(8);
            if (header.size() < 8)
                return std::nullopt;
            type = quint8(header.at(0));
            const bool last = quint8(header.at(1)) & 0x01;
            const int length = (quint8(header.at(2)) << 8) | quint8(header.at(3));
            const QByteArray body = read(length - 8);
            if (body.size() < length - 8)
                return std::nullopt;
            payload += body;
            if (last)
                return std::make_pair(type, payload);
        }
    }

    void send(const QByteArray &payload, bool last = true)
    {
        qsizetype at = 0;
        do {
            const QByteArray part = payload.mid(at, kPacketSize - 8);
            at += part.size();
            const bool end = last && at >= payload.size();
            QByteArray packet;
            packet += char(kReply);
            packet += char(end ? 0x01 : 0x00);
            const int length = int(part.size()) + 8;
            packet += char(length >> 8);
            packet += char(length & 0xff);
            packet += QByteArray::fromHex("00340100");
            packet += part;
            m_socket.write(packet);
        } while (at < payload.size());
        m_socket.flush();
        while (m_socket.bytesToWrite() > 0 && m_socket.waitForBytesWritten(100)) { }
    }

private:
    QByteArray read(qint64 size)
    {
        QByteArray bytes;
        while (bytes.size() < size) {
            if (m_socket.bytesAvailable() == 0) {
                if (m_deadline.hasExpired() || m_socket.state() != QAbstractSocket::ConnectedState)
                    return bytes;
                m_socket.waitForReadyRead(100);
                continue;
            }
            bytes += m_socket.read(size - bytes.size());
        }
        return bytes;
    }

    QTcpSocket &m_socket;
    QDeadlineTimer m_deadline;
};

} // namespace

QString TdsParameter::utf16() const
{
    return fromUtf16(value);
}

QList<TdsParameter> TdsRequest::values() const
{
    const int first = firstValueIndex(procedure);
    return first < 0 ? QList<TdsParameter>() : parameters.mid(first);
}

TdsListener::TdsListener() = default;

TdsListener::~TdsListener()
{
    m_stop = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

QString TdsListener::connectionTemplate(quint16 port)
{
    return QStringLiteral("odbc:DRIVER={FreeTDS};SERVER=127.0.0.1,%1;UID=sa;PWD=listener;"
                          "DATABASE=ag2;TDS_Version=7.4;ClientCharset=UTF-8;Encryption=off")
        .arg(port);
}

bool TdsListener::start(int timeoutSeconds)
{
    m_thread = QThread::create([this, timeoutSeconds] { serve(timeoutSeconds); });
    m_thread->start();
    QDeadlineTimer ready(5000);
    while (m_port == 0 && !ready.hasExpired() && !m_thread->isFinished())
        QThread::msleep(5);
    return m_port != 0;
}

QList<TdsRequest> TdsListener::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

std::optional<TdsLogin> TdsListener::login() const
{
    const std::lock_guard lock(m_mutex);
    return m_login;
}

void TdsListener::record(const TdsRequest &request)
{
    const std::lock_guard lock(m_mutex);
    m_requests << request;
}

TdsAnswer TdsListener::defaultAnswer(const TdsRequest &request)
{
    TdsAnswer answer;
    if (request.sql.contains(QLatin1String("@@LOCK_TIMEOUT")))
        answer.results << TdsResultSet { { QStringLiteral("lock_timeout"),
                                             QStringLiteral("text_size") },
            { { request.lockTimeout, request.textSize } } };
    else if (request.sql.contains(QLatin1String("OUTPUT INSERTED.id")))
        answer.results << TdsResultSet { { QStringLiteral("id") }, { { m_nextId++ } } };
    return answer;
}

// Hands each accepted connection's descriptor over, so that it is served on a thread of its own
// (a test may hold one connection open while it opens the next).
class DescriptorServer : public QTcpServer
{
public:
    QList<qintptr> pending;

protected:
    void incomingConnection(qintptr descriptor) override { pending << descriptor; }
};

void TdsListener::serve(int timeoutSeconds)
{
    const QDeadlineTimer deadline(timeoutSeconds * 1000);
    DescriptorServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return;
    m_port = server.serverPort();
    std::vector<std::unique_ptr<QThread>> connections;
    while (!m_stop && !deadline.hasExpired()) {
        server.waitForNewConnection(100);
        for (const qintptr descriptor : std::exchange(server.pending, {})) {
            connections.emplace_back(QThread::create(
                [this, descriptor, deadline] { serveConnection(descriptor, deadline); }));
            connections.back()->start();
        }
    }
    m_stop = true;
    for (const auto &connection : connections)
        connection->wait();
}

void TdsListener::serveConnection(qintptr descriptor, QDeadlineTimer deadline)
{
    QTcpSocket socket;
    if (!socket.setSocketDescriptor(descriptor))
        return;
    Link link(socket, deadline);
    // What a plain batch SETs holds for the session.
    qint64 lockTimeout = -1;
    qint64 textSize = 4096;
    while (!m_stop) {
        const auto message = link.receive();
        if (!message)
            break;
        const auto &[type, payload] = *message;
        if (type == kPrelogin) {
            link.send(preloginReply());
        } else if (type == kLogin7) {
            {
                const std::lock_guard lock(m_mutex);
                m_login = readLogin(payload);
            }
            link.send(loginReply());
        } else if (type == kAttention) {
            record(TdsRequest { TdsRequest::Kind::Attention, {}, {}, {} });
            Writer out;
            writeDone(out, 0xFD, kDoneAttention, 0);
            link.send(out.data());
        } else if (type == kBatch || type == kRpc) {
            TdsRequest request;
            if (type == kBatch) {
                Reader in(payload);
                const quint32 headers = in.u32();
                request.sql = fromUtf16(payload.mid(headers));
                static const QRegularExpression lock(QStringLiteral("SET LOCK_TIMEOUT (-?\\d+)"));
                static const QRegularExpression text(QStringLiteral("SET TEXTSIZE (\\d+)"));
                if (const auto m = lock.match(request.sql); m.hasMatch())
                    lockTimeout = m.captured(1).toLongLong();
                if (const auto m = text.match(request.sql); m.hasMatch())
                    textSize = m.captured(1).toLongLong();
            } else {
                request = readRpc(payload);
            }
            record(request);
            request.lockTimeout = lockTimeout;
            request.textSize = textSize;
            const TdsAnswer answer = m_answer ? m_answer(request) : defaultAnswer(request);
            const bool rpc = type == kRpc;
            const quint8 doneToken = rpc ? 0xFF : 0xFD;
            Writer out;
            // As SQL Server ends a batch: each statement's DONE says whether more follows,
            // the last one does not (inside a procedure call DONEPROC ends it instead).
            for (qsizetype i = 0; i < answer.results.size(); ++i) {
                const TdsResultSet &result = answer.results.at(i);
                writeColumns(out, result);
                writeRows(out, result);
                if (answer.stallAfterRows)
                    break;
                const bool more = rpc || answer.errorAfter || i + 1 < answer.results.size();
                writeDone(out, doneToken, (more ? kDoneMore : 0) | kDoneCount,
                    quint64(result.rows.size()));
            }
            if (answer.stallAfterRows) {
                link.send(out.data(), false);
                continue; // the client's cancel comes next and is answered above
            }
            if (answer.errorAfter) {
                writeError(out, *answer.errorAfter);
                writeDone(out, doneToken, (rpc ? kDoneMore : 0) | kDoneError, 0);
            }
            if (rpc) {
                out.u8(0x79); // return status
                out.u32(0);
                if (request.procedure == QLatin1String("sp_prepexec")
                    || request.procedure == QLatin1String("sp_prepare")) {
                    out.u8(0xAC); // the statement handle, an output parameter
                    out.u16(0);
                    out.bVarchar(QString());
                    out.u8(0x01);
                    out.u32(0);
                    out.u16(0);
                    out.u8(0x26);
                    out.u8(4);
                    out.u8(4);
                    out.u32(1);
                }
                writeDone(out, 0xFE, answer.errorAfter ? kDoneError : 0, 0);
            } else if (answer.results.isEmpty() && !answer.errorAfter) {
                writeDone(out, 0xFD, 0, 0);
            }
            link.send(out.data());
        }
    }
}
