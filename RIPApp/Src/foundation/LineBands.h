#pragma once
// The two ends of line bands (ImageBandMessage): LineBandSender packs the
// image lines a sender hands on into bands, LineBandReader opens the bands a
// receiver gets, so that both sides keep working a line at a time.
//
// Order: the sender never lets a message overtake a line handed to it before:
// anything that is not a line sends the band being packed first. The reader
// answers a band's lines in their order before the next message of the same
// source. So the messages between stages keep their order and meaning.
//
// The sender holds no reference to a destination: its owner keeps the
// destinations alive while lines are packed for them.
//
// A band holds at most half the capacity of the queue it goes into (so the
// queue holds two, and sender and receiver work at the same time), never
// more than max_band_lines. A sender must flush before it waits for anything
// its receiver may have to give it first: StdPoG flushes before its stage
// waits on an empty source, the band output at the end of each call.
//
// Threads: each object is used by one thread, the one of its stage.

#include "foundation/ImageBandMessage.h"

#include <cstdint>
#include <memory>
#include <vector>

class IMessageDest;
class IMessageSource;

class LineBandSender {
public:
    static constexpr int32_t max_band_lines = 32;

    LineBandSender() = default;
    LineBandSender(const LineBandSender&) = delete;
    LineBandSender& operator=(const LineBandSender&) = delete;
    // Lines still packed are destroyed: whoever sends must flush first.
    ~LineBandSender();

    // Hands message on to destination: an ImageLineMessage joins the band
    // for destination, which goes when full; any other message goes after
    // the band, whatever the band's destination. Null destination: the
    // message is destroyed.
    void send(IMessageDest* destination, Message* message);
    // Sends the band being packed, if it holds a line.
    void flush();
    bool holds_lines() const { return band_ && !band_->empty(); }

private:
    int32_t band_limit(IMessageDest* destination);

    std::unique_ptr<ImageBandMessage> band_;
    IMessageDest* band_for_ = nullptr;
    IMessageDest* limit_of_ = nullptr;
    int32_t limit_ = 1;
};

class LineBandReader {
public:
    LineBandReader() = default;
    LineBandReader(const LineBandReader&) = delete;
    LineBandReader& operator=(const LineBandReader&) = delete;

    // The next message of source, each line of a band on its own; waits for
    // it. Null when the source answers null (closed) and no line is held.
    Message* get(IMessageSource* source);
    // The same without waiting: null when no line of source is held and the
    // source is empty.
    Message* poll(IMessageSource* source);
    // True when lines of a band of source are held.
    bool holds_lines(const IMessageSource* source) const;

private:
    struct Held {
        const IMessageSource* source;
        std::unique_ptr<ImageBandMessage> band;
    };

    // The next held line of source, else null.
    Message* held_line(const IMessageSource* source);
    // A band: held, and its first line answered; an empty band is destroyed
    // and null answered. Anything else is answered as it is.
    Message* open(const IMessageSource* source, Message* message);

    std::vector<Held> held_;
};
