/*
 * Keeps its allocation state as a chain of control blocks inside the modelled memory itself, so
 * each request rereads the chain and sees whatever was last written there. Allocating and resizing
 * first join neighbouring free blocks, then walk a checked snapshot of the chain and rewrite at
 * most two control blocks. Freeing only clears the owner and leaves the joining to the next such
 * request. A chain that fails its checks makes these requests return an error with no block
 * changed hands.
 */
#include "pcmodel/dos.h"

#include "pc/dos_services.h"

namespace egadrv::pcmodel {
namespace {

constexpr uint8_t kMore = 'M';
constexpr uint8_t kLast = 'Z';
// print-string stops after this many bytes when no "$" is found, so a bad
// pointer cannot run the console forever.
constexpr uint32_t kPrintLimit = 65536;

}  // namespace

Dos::Dos(Memory& memory, Trace& trace) : memory_(memory), trace_(trace) {
  power_on();
}

void Dos::power_on() {
  // The control block takes one paragraph of its own: 0xA000 - 0x0600 - 1 gives 0x99FF paragraphs,
  // from 0x0601 up to the top. Marked last, it also cuts off any control blocks left further up.
  write_mcb(kFirstMcb, true, 0, static_cast<uint16_t>(kMemoryTop - kFirstMcb - 1));
  owner_ = kDefaultOwner;
  console_.clear();
  calls_.clear();
}

// The list may hold at most two inputs, the size of Call::inputs; an input not given stays 0 in
// the log.
void Dos::log_call(uint8_t ah, std::initializer_list<uint16_t> inputs) {
  Call call{ah};
  size_t i = 0;
  for (uint16_t input : inputs)
    call.inputs[i++] = input;
  calls_.push_back(call);
  trace_.record_call(TraceEvent::Kind::dos, ah, inputs);
}

void Dos::write_mcb(uint16_t mcb, bool last, uint16_t owner, uint16_t size) {
  memory_.write8(mcb, 0, last ? kLast : kMore);
  memory_.write16(mcb, 1, owner);
  memory_.write16(mcb, 3, size);
}

std::optional<Dos::Block> Dos::read_block(uint16_t mcb) const {
  uint8_t tag = memory_.read8(mcb, 0);
  if (tag != kMore && tag != kLast) return std::nullopt;
  Block block{mcb, static_cast<uint16_t>(mcb + 1), memory_.read16(mcb, 3), memory_.read16(mcb, 1),
              tag == kLast};
  uint32_t end = uint32_t{block.segment} + block.size;
  // The last block must end exactly at the top, and any other must end below it, where the next
  // control block lies.
  if (end > kMemoryTop || (block.last && end != kMemoryTop) || (!block.last && end >= kMemoryTop))
    return std::nullopt;
  return block;
}

std::optional<std::vector<Dos::Block>> Dos::blocks() const {
  std::vector<Block> chain;
  uint16_t mcb = kFirstMcb;
  for (;;) {
    auto block = read_block(mcb);
    if (!block) return std::nullopt;
    chain.push_back(*block);
    if (block->last) return chain;
    // This always moves up by at least one paragraph, even past a block of size 0, and read_block
    // keeps it below the top, so the walk ends.
    mcb = static_cast<uint16_t>(block->segment + block->size);
  }
}

void Dos::merge_free_runs() {
  uint16_t mcb = kFirstMcb;
  for (;;) {
    auto block = read_block(mcb);
    if (!block || block->last) return;
    auto next_mcb = static_cast<uint16_t>(block->segment + block->size);
    auto next = read_block(next_mcb);
    if (!next) return;
    if (block->owner == 0 && next->owner == 0) {
      // The absorbed control block becomes usable space, hence the extra 1: free blocks of 0x10
      // and 0x20 join into 0x31.
      write_mcb(mcb, next->last, 0, static_cast<uint16_t>(block->size + 1 + next->size));
      continue;  // the merged block may absorb the one after it too
    }
    mcb = next_mcb;
  }
}

Dos::Result Dos::allocate(uint16_t paragraphs) {
  UnloggedAccess own_access(memory_);
  log_call(dos_allocate_memory, {paragraphs});
  merge_free_runs();
  auto chain = blocks();
  if (!chain) return {false, kErrorChainDamaged, 0};
  uint16_t largest = 0;
  for (const Block& block : *chain) {
    if (block.owner != 0) continue;
    // Noted before the fit test, so a refusal reports the largest of all free blocks.
    if (block.size > largest) largest = block.size;
    if (block.size < paragraphs) continue;
    if (block.size > paragraphs) {
      auto rest = static_cast<uint16_t>(block.segment + paragraphs);
      // Taking 0x100 from the initial block puts the new control block at 0x0701 with size 0x98FE.
      // One spare paragraph leaves a free block of size 0.
      write_mcb(rest, block.last, 0, static_cast<uint16_t>(block.size - paragraphs - 1));
      write_mcb(block.mcb, false, owner_, paragraphs);
    } else {
      write_mcb(block.mcb, block.last, owner_, paragraphs);
    }
    return {true, block.segment, 0};
  }
  return {false, kErrorNoMemory, largest};
}

Dos::Result Dos::free(uint16_t segment) {
  UnloggedAccess own_access(memory_);
  log_call(dos_free_memory, {segment});
  auto chain = blocks();
  if (!chain) return {false, kErrorChainDamaged, 0};
  for (const Block& block : *chain) {
    if (block.segment != segment) continue;
    if (block.owner == 0) break;
    write_mcb(block.mcb, block.last, 0, block.size);
    return {true, segment, 0};
  }
  return {false, kErrorBadBlock, 0};
}

Dos::Result Dos::resize(uint16_t segment, uint16_t paras) {
  UnloggedAccess own_access(memory_);
  log_call(dos_resize_memory, {segment, paras});
  return resize_block(segment, paras);
}

Dos::Result Dos::resize_block(uint16_t segment, uint16_t paras) {
  merge_free_runs();
  auto chain = blocks();
  if (!chain) return {false, kErrorChainDamaged, 0};
  for (size_t i = 0; i < chain->size(); ++i) {
    const Block& block = (*chain)[i];
    if (block.segment != segment) continue;
    if (block.owner == 0) return {false, kErrorBadBlock, 0};
    // Room to grow: the block itself plus a free block right after it.
    uint32_t room = block.size;
    bool next_free = !block.last && (*chain)[i + 1].owner == 0;
    // After merging, at most one free block can follow, so looking one ahead finds all the room.
    if (next_free) room += 1u + (*chain)[i + 1].size;
    if (paras > room) return {false, kErrorNoMemory, static_cast<uint16_t>(room)};
    bool last = block.last || (next_free && (*chain)[i + 1].last);
    if (paras == room) {
      write_mcb(block.mcb, last, block.owner, paras);
    } else {
      write_mcb(block.mcb, false, block.owner, paras);
      // The tail inherits the end-of-chain mark, whether it was cut from this block or from the
      // free one after it.
      write_mcb(static_cast<uint16_t>(segment + paras), last, 0,
                static_cast<uint16_t>(room - paras - 1));
    }
    return {true, segment, 0};
  }
  return {false, kErrorBadBlock, 0};
}

void Dos::print(uint16_t segment, uint16_t offset) {
  UnloggedAccess own_access(memory_);
  log_call(dos_print_string, {segment, offset});
  for (uint32_t i = 0; i < kPrintLimit; ++i) {
    // The offset wraps within the segment, so 0xFFFF is followed by 0.
    char c = static_cast<char>(memory_.read8(segment, static_cast<uint16_t>(offset + i)));
    if (c == '$') return;
    console_ += c;
  }
}

}  // namespace egadrv::pcmodel
