// What a news server sends: any bytes must parse or raise E_Nntp, never crash or read out of
// bounds. The first line is read as a status line, the rest as a block of overview lines and
// as an article with its MIME body.
#include "platform/nntp/nntp_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    nntp::LineReader reader;
    reader.Feed(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    QList<QByteArray> block;
    try {
        if (auto first = reader.TakeLine(nntp::kMaxStatusLine))
            nntp::ParseStatusLine(*first);
    } catch (const E_Nntp &) {
    }
    try {
        while (auto line = reader.TakeLine(nntp::kMaxDataLine)) {
            const auto unstuffed = nntp::UnstuffBlockLine(*line);
            if (!unstuffed)
                break;
            block.append(*unstuffed);
            nntp::ParseOverviewLine(*unstuffed);
        }
    } catch (const E_Nntp &) {
    }
    nntp::ArticleTextLines(block);
    return 0;
}
