// Build-time tool: reads a descriptor set (protoc --descriptor_set_out
// --include_imports) and writes the wire-layout tables of every message in
// it for core/net/WireCheck, with a lookup by full type name.
//   wirecheck_gen <descriptor set> <out.cpp> <header to include> <namespace>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::FileDescriptorSet;

namespace {

enum { kMaxFieldNumber = 4096, kMaxRequired = 64 };

void collect(const Descriptor* d, std::vector<const Descriptor*>* out) {
    out->push_back(d);
    for (int i = 0; i < d->nested_type_count(); ++i) collect(d->nested_type(i), out);
}

const char* kindOf(const FieldDescriptor* f) {
    switch (f->type()) {
        case FieldDescriptor::TYPE_INT32:
        case FieldDescriptor::TYPE_INT64:
        case FieldDescriptor::TYPE_UINT32:
        case FieldDescriptor::TYPE_UINT64:
        case FieldDescriptor::TYPE_SINT32:
        case FieldDescriptor::TYPE_SINT64:
        case FieldDescriptor::TYPE_BOOL:
        case FieldDescriptor::TYPE_ENUM:
            return "wirecheck::kVarint";
        case FieldDescriptor::TYPE_FIXED64:
        case FieldDescriptor::TYPE_SFIXED64:
        case FieldDescriptor::TYPE_DOUBLE:
            return "wirecheck::kFixed64";
        case FieldDescriptor::TYPE_FIXED32:
        case FieldDescriptor::TYPE_SFIXED32:
        case FieldDescriptor::TYPE_FLOAT:
            return "wirecheck::kFixed32";
        case FieldDescriptor::TYPE_STRING:
        case FieldDescriptor::TYPE_BYTES:
            return "wirecheck::kBytes";
        case FieldDescriptor::TYPE_MESSAGE:
            return "wirecheck::kMessage";
        default:
            return nullptr;  // groups
    }
}

// Why the tables can't answer for the type, or empty.
std::string uncheckedWhy(const Descriptor* d) {
    if (d->extension_range_count() > 0) return "extensions";
    if (d->oneof_decl_count() > 0) return "oneof";
    if (d->options().map_entry()) return "map entry";
    int required = 0;
    for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        if (!kindOf(f)) return "group";
        if (f->number() >= kMaxFieldNumber) return "large field number";
        if (f->is_map()) return "map";
        if (f->is_required()) {
            ++required;
            if (f->type() == FieldDescriptor::TYPE_ENUM) return "required enum";
        }
        // Only proto2 leaves strings unchecked as UTF-8.
        if (f->type() == FieldDescriptor::TYPE_STRING && d->file()->syntax() != FileDescriptor::SYNTAX_PROTO2)
            return "checked strings";
    }
    if (required > kMaxRequired) return "too many required fields";
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: wirecheck_gen <descriptor set> <out.cpp> <header> <namespace>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    FileDescriptorSet set;
    if (!in || !set.ParseFromIstream(&in)) {
        std::cerr << "wirecheck_gen: cannot read " << argv[1] << "\n";
        return 1;
    }
    DescriptorPool pool;
    std::vector<const Descriptor*> messages;
    for (const auto& file : set.file()) {
        const FileDescriptor* fd = pool.BuildFile(file);
        if (!fd) {
            std::cerr << "wirecheck_gen: cannot build " << file.name() << "\n";
            return 1;
        }
        for (int i = 0; i < fd->message_type_count(); ++i) collect(fd->message_type(i), &messages);
    }
    std::map<std::string, size_t> index;  // by full name: sorted for the lookup
    for (size_t i = 0; i < messages.size(); ++i) index[messages[i]->full_name()] = i;

    std::ostringstream fields, table;
    size_t at = 0;
    for (size_t i = 0; i < messages.size(); ++i) {
        const Descriptor* d = messages[i];
        const std::string why = uncheckedWhy(d);
        int count = 0;
        uint64_t required = 0;
        fields << "    // " << d->full_name() << (why.empty() ? "" : " (unchecked: " + why + ")") << "\n";
        if (why.empty()) {
            for (int k = 0; k < d->field_count(); ++k) count = std::max(count, d->field(k)->number() + 1);
            int bit = 0;
            for (int n = 0; n < count; ++n) {
                const FieldDescriptor* f = d->FindFieldByNumber(n);
                if (!f) {
                    fields << "    {wirecheck::kNone, 0, wirecheck::kNotRequired, nullptr},\n";
                    continue;
                }
                std::string req = "wirecheck::kNotRequired";
                if (f->is_required()) {
                    req = std::to_string(bit);
                    required |= uint64_t(1) << bit;
                    ++bit;
                }
                std::string sub = "nullptr";
                if (f->type() == FieldDescriptor::TYPE_MESSAGE)
                    sub = "&kMessages[" + std::to_string(index.at(f->message_type()->full_name())) + "]";
                fields << "    {" << kindOf(f) << ", " << (f->is_repeated() ? 1 : 0) << ", " << req << ", " << sub
                       << "},  // " << f->name() << "\n";
            }
        }
        table << "    {\"" << d->full_name() << "\", kFields + " << at << ", " << count << ", 0x" << std::hex
              << required << std::dec << "u, " << (why.empty() ? 0 : 1) << "},\n";
        at += static_cast<size_t>(count);
    }

    std::ostringstream out;
    out << "// Generated at build time by wirecheck_gen from " << argv[1] << ": do not edit.\n"
        << "#include \"" << argv[3] << "\"\n\n#include <cstring>\n\n"
        << "namespace " << argv[4] << " {\nnamespace {\n"
        << "extern const wirecheck::Message kMessages[" << messages.size() << "];\n"
        << "const wirecheck::Field kFields[" << (at ? at : 1) << "] = {\n"
        << fields.str() << (at ? "" : "    {wirecheck::kNone, 0, wirecheck::kNotRequired, nullptr},\n") << "};\n"
        << "const wirecheck::Message kMessages[" << messages.size() << "] = {\n"
        << table.str() << "};\n"
        << "// Indexes of kMessages sorted by name.\n"
        << "const unsigned kByName[" << messages.size() << "] = {";
    for (const auto& entry : index) out << entry.second << ", ";
    out << "};\n}  // namespace\n\n"
        << "const wirecheck::Message* wireMessage(const std::string& name) {\n"
        << "    size_t lo = 0, hi = " << messages.size() << ";\n"
        << "    while (lo < hi) {\n"
        << "        const size_t mid = (lo + hi) / 2;\n"
        << "        const int c = std::strcmp(kMessages[kByName[mid]].name, name.c_str());\n"
        << "        if (c == 0) return &kMessages[kByName[mid]];\n"
        << "        if (c < 0) lo = mid + 1; else hi = mid;\n"
        << "    }\n"
        << "    return nullptr;\n}\n\n"
        << "}  // namespace " << argv[4] << "\n";
    std::ofstream o(argv[2], std::ios::binary);
    o << out.str();
    if (!o) {
        std::cerr << "wirecheck_gen: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
