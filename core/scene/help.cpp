// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#include "help.h"

#include "animation/keys.h"
#include "description.h"
#include "problem/problem.h"
#include "text/catalogue.h"
#include "text/format.h"

#include <array>

#ifndef TENT_VERSION
// Used when the build passes no version, so that the program still compiles and the help shows
// this text in place of a number. A build that does define the macro must give it as a quoted
// string literal: version() turns it into a std::string_view, which a bare 1.0 could not become.
#define TENT_VERSION "(no version)"
#endif

namespace scene {

namespace {

// The editions serve as bits of a mask. helpFor tests an entry with a bitwise and, so this works
// only while each enumerator of Edition is non-zero and shares no bit with the other. The
// conversion to unsigned is spelled out because a scoped enumeration has no conversion of its own
// to a number.
constexpr unsigned kDesktop = unsigned(Edition::Desktop);
// Converted in the same way as the edition that helpFor is asked for, so the two can be compared
// bit by bit.
constexpr unsigned kWeb = unsigned(Edition::Web);
// Has the bits of both editions, so an entry marked with it passes the test in helpFor whichever
// edition asks. A third edition would not be covered by it until its bit is added here.
constexpr unsigned kBoth = kDesktop | kWeb;

using text::N_;
using text::NC_;
using text::tr;
using text::trn;

// A name that is the same in every language, a program's or a key's ("Qt", "F11"): it is
// not marked, so it stays out of the catalogue, and tr() gives it as it stands.
constexpr text::Text name(std::string_view s) { return {{}, s}; }

struct Section {
    std::string_view id;
    text::Text heading;
    // Paragraphs, one a line; {1} stands for the lesson's title, {version} for the version.
    text::Text text;
    // A line after the text that every language shows as it was written: a copyright line,
    // a notice in the words of the licence it is about.
    std::string_view kept;
    // The holders' copyright lines and their licence, shown together as one text, as they
    // wrote them.
    std::string_view copyright;
    std::string_view licence;
    unsigned editions;
};

struct Key {
    text::Text keys;
    // {1} stands for the caption the start button takes once pressed (入り直し).
    text::Text action;
    unsigned editions;
};

// The licences as their holders wrote them; a test compares them with the copies in the
// Debian packages they come from, so that a new upstream text is not missed. The MIT
// licence's permission and its conditions are the same words for the program, fast_float
// and emscripten; each part gives its own copyright lines before them.
constexpr std::string_view kMitPermission =
    R"txt(Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.)txt";

// A raw string, so that the quotation marks, brackets and line ends of the licence can stand
// unescaped; it ends only at a closing bracket followed by txt and a quotation mark. Everything
// between belongs to the text, including the indentation and the blanks at the ends of some lines.
// Reindenting it or letting an editor strip trailing blanks changes the licence that is shown. The
// first words follow the opening bracket directly, because a line break there would become an
// empty first line. Only the font part uses it, and that part is for the web.
constexpr std::string_view kIpaFontLicence = R"txt(IPAフォントライセンスv1.0

許諾者は、この使用許諾（以下「本契約」といいます。）に定める条件の
下で、許諾プログラム（1条に定義するところによります。）を提供します。
受領者（1条に定義するところによります。）が、許諾プログラムを使用し、
複製し、または頒布する行為、その他、本契約に定める権利の利用を行っ
た場合、受領者は本契約に同意したものと見なします。

第1条  用語の定義

本契約において、次の各号に掲げる用語は、当該各号に定めるところによ
ります。

1.「デジタル･フォント･プログラム」とは、フォントを含み、レンダリン
  グしまたは表示するために用いられるコンピュータ・プログラムをいい
  ます。
2.「許諾プログラム」とは、許諾者が本契約の下で許諾するデジタル･フォ
  ント･プログラムをいいます。
3.「派生プログラム」とは、許諾プログラムの一部または全部を、改変し、
  加除修正等し、入れ替え、その他翻案したデジタル･フォント･プログラ
  ムをいい、許諾プログラムの一部もしくは全部から文字情報を取り出し、
  またはデジタル･ドキュメント･ファイルからエンベッドされたフォント
  を取り出し、取り出された文字情報をそのまま、または改変をなして新
  たなデジタル・フォント・プログラムとして製作されたものを含みます。
4.「デジタル・コンテンツ」とは、デジタル・データ形式によってエンド・
  ユーザに提供される制作物のことをいい、動画・静止画等の映像コンテ
  ンツおよびテレビ番組等の放送コンテンツ、ならびに文字テキスト、画
  像、図形等を含んで構成された制作物を含みます。
5.「デジタル・ドキュメント・ファイル」とは、PDFファイルその他、各種
  ソフトウェア･プログラムによって製作されたデジタル・コンテンツで
  あって、その中にフォントを表示するために許諾プログラムの全部また
  は一部が埋め込まれた（エンベッドされた）ものをいいます。フォント
  が「エンベッドされた」とは、当該フォントが埋め込まれた特定の「デ
  ジタル・ドキュメント・ファイル」においてのみ表示されるために使用
  されている状態を指し、その特定の「デジタル・ドキュメント・ファイ
  ル」以外でフォントを表示するために使用できるデジタル・フォント・
  プログラムに含まれている場合と区別されます。
6.「コンピュータ｣とは、本契約においては、サーバを含みます。
7.「複製その他の利用」とは、複製、譲渡、頒布、貸与、公衆送信、上映、
  展示、翻案その他の利用をいいます。 
8.「受領者」とは、許諾プログラムを本契約の下で受領した人をいい、受
  領者から許諾プログラムを受領した人を含みます。

第２条 使用許諾の付与

許諾者は受領者に対し、本契約の条項に従い、すべての国で、許諾プログ
ラムを使用することを許諾します。ただし、許諾プログラムに存在する一
切の権利はすべて許諾者が保有しています。本契約は、本契約で明示的に
定められている場合を除き、いかなる意味においても、許諾者が保有する
許諾プログラムに関する一切の権利および、いかなる商標、商号、もしく
はサービス・マークに関する権利をも受領者に移転するものではありませ
ん。

1.受領者は本契約に定める条件に従い、許諾プログラムを任意の数のコン
  ピュータにインストールし、当該コンピュータで使用することができま
  す。
2.受領者はコンピュータにインストールされた許諾プログラムをそのまま、
  または改変を行ったうえで、印刷物およびデジタル・コンテンツにおい
  て、文字テキスト表現等として使用することができます。
3.受領者は前項の定めに従い作成した印刷物およびデジタル・コンテンツ
  につき、その商用・非商用の別、および放送、通信、各種記録メディア
  などの媒体の形式を問わず、複製その他の利用をすることができます。
4.受領者がデジタル・ドキュメント・ファイルからエンベッドされたフォ
  ントを取り出して派生プログラムを作成した場合には、かかる派生プロ
  グラムは本契約に定める条件に従う必要があります。
5.許諾プログラムのエンベッドされたフォントがデジタル・ドキュメント・
  ファイル内のデジタル・コンテンツをレンダリングするためにのみ使用
  される場合において、受領者が当該デジタル・ドキュメント・ファイル
  を複製その他の利用をする場合には、受領者はかかる行為に関しては本
  契約の下ではいかなる義務をも負いません。
6.受領者は、3条2項の定めに従い、商用・非商用を問わず、許諾プログラ
  ムをそのままの状態で改変することなく複製して第三者への譲渡し、公
  衆送信し、その他の方法で再配布することができます(以下、「再配布」
  といいます。)。
7.受領者は、上記の許諾プログラムについて定められた条件と同様の条件
  に従って、派生プログラムを作成し、使用し、複製し、再配布すること
  ができます。ただし、受領者が派生プログラムを再配布する場合には、
  3条1項の定めに従うものとします。

第３条  制限

前条により付与された使用許諾は、以下の制限に服します。

1.派生プログラムが前条4項及び7項に基づき再配布される場合には、以下
  の全ての条件を満たさなければなりません。
 (1)派生プログラムを再配布する際には、下記もまた、当該派生プログラ
   ムと一緒に再配布され、オンラインで提供され、または、郵送費・媒
   体及び取扱手数料の合計を超えない実費と引き換えに媒体を郵送する
   方法により提供されなければなりません。
   (a)派生プログラムの写し; および
   (b)派生プログラムを作成する過程でフォント開発プログラムによって
     作成された追加のファイルであって派生プログラムをさらに加工す
     るにあたって利用できるファイルが存在すれば、当該ファイル
 (2)派生プログラムの受領者が、派生プログラムを、このライセンスの下
    で最初にリリースされた許諾プログラム（以下、「オリジナル・プロ
    グラム」といいます。）に置き換えることができる方法を再配布する
    ものとします。かかる方法は、オリジナル・ファイルからの差分ファ
    イルの提供、または、派生プログラムをオリジナル・プログラムに置
    き換える方法を示す指示の提供などが考えられます。
 (3)派生プログラムを、本契約書に定められた条件の下でライセンスしな
    ければなりません。
 (4)派生プログラムのプログラム名、フォント名またはファイル名として、
    許諾プログラムが用いているのと同一の名称、またはこれを含む名称
    を使用してはなりません。
 (5)本項の要件を満たすためにオンラインで提供し、または媒体を郵送す
    る方法で提供されるものは、その提供を希望するいかなる者によって
    も提供が可能です。
2.受領者が前条6項に基づき許諾プログラムを再配布する場合には、以下の
  全ての条件を満たさなければなりません。
  (1)許諾プログラムの名称を変更してはなりません。
  (2)許諾プログラムに加工その他の改変を加えてはなりません。
  (3)本契約の写しを許諾プログラムに添付しなければなりません。
3.許諾プログラムは、現状有姿で提供されており、許諾プログラムまたは
  派生プログラムについて、許諾者は一切の明示または黙示の保証（権利
  の所在、非侵害、商品性、特定目的への適合性を含むがこれに限られま
  せん）を行いません。いかなる場合にも、その原因を問わず、契約上の
  責任か厳格責任か過失その他の不法行為責任かにかかわらず、また事前
  に通知されたか否かにかかわらず、許諾者は、許諾プログラムまたは派
  生プログラムのインストール、使用、複製その他の利用または本契約上
  の権利の行使によって生じた一切の損害（直接・間接・付随的・特別・
  拡大・懲罰的または結果的損害）（商品またはサービスの代替品の調達、
  システム障害から生じた損害、現存するデータまたはプログラムの紛失
  または破損、逸失利益を含むがこれに限られません）について責任を負
  いません。4.許諾プログラムまたは派生プログラムのインストール、使
  用、複製その他の利用に関して、許諾者は技術的な質問や問い合わせ等
  に対する対応その他、いかなるユーザ・サポートをも行う義務を負いま
  せん。

第４条  契約の終了

1.本契約の有効期間は、受領者が許諾プログラムを受領した時に開始し、
  受領者が許諾プログラムを何らかの方法で保持する限り続くものとしま
  す。
2.前項の定めにかかわらず、受領者が本契約に定める各条項に違反したと
  きは、本契約は、何らの催告を要することなく、自動的に終了し、当該
  受領者はそれ以後、許諾プログラムおよび派生プログラムを一切使用し
  または複製その他の利用をすることができないものとします。ただし、
  かかる契約の終了は、当該違反した受領者から許諾プログラムまたは派
  生プログラムの配布を受けた受領者の権利に影響を及ぼすものではあり
  ません。

第５条  準拠法

1.IPAは、本契約の変更バージョンまたは新しいバージョンを公表すること
  ができます。その場合には、受領者は、許諾プログラムまたは派生プロ
  グラムの使用、複製その他の利用または再配布にあたり、本契約または
  変更後の契約のいずれかを選択することができます。その他、上記に記
  載されていない条項に関しては日本の著作権法および関連法規に従うも
  のとします。
2.本契約は、日本法に基づき解釈されます。


IPA Font License Agreement v1.0

The Licensor provides the Licensed Program (as defined in Article
1 below) under the terms of this license agreement (“Agreement”).
Any use, reproduction or distribution of the Licensed Program, or
any exercise of rights under this Agreement by a Recipient (as
defined in Article 1 below) constitutes the Recipient's acceptance
of this Agreement.

Article 1 (Definitions) 
1.“Digital Font Program” shall mean a computer program containing,
  or used to render or display fonts.
2.“Licensed Program” shall mean a Digital Font Program licensed by
  the Licensor under this Agreement.
3.“Derived Program” shall mean a Digital Font Program created as a
  result of a modification, addition, deletion, replacement or any
  other adaptation to or of a part or all of the Licensed Program,
  and includes a case where a Digital Font Program newly created
  by retrieving font information from a part or all of the
  Licensed Program or Embedded Fonts from a Digital Document File
  with or without modification of the retrieved font information.
4.“Digital Content” shall mean products provided to end users in
  the form of digital data, including video content, motion and/or
  still pictures, TV programs or other broadcasting content and
  products consisting of character text, pictures, photographic
  images, graphic symbols and/or the like.
5.“Digital Document File” shall mean a PDF file or other Digital
  Content created by various software programs in which a part or
  all of the Licensed Program becomes embedded or contained in the
  file for the display of the font (“Embedded Fonts”).  Embedded
  Fonts are used only in the display of characters in the
  particular Digital Document File within which they are embedded,
  and shall be distinguished from those in any Digital Font
  Program, which may be used for display of characters outside
  that particular Digital Document File.
6.“Computer” shall include a server in this Agreement.
7.“Reproduction and Other Exploitation” shall mean reproduction,
  transfer, distribution, lease, public transmission,
  presentation, exhibition, adaptation and any other exploitation.
8.“Recipient” shall mean anyone who receives the Licensed Program
  under this Agreement, including one that receives the Licensed
  Program from a Recipient.

Article 2 (Grant of License) 
 The Licensor grants to the Recipient a license to use the
 Licensed Program in any and all countries in accordance with each
 of the provisions set forth in this Agreement. However, any and
 all rights underlying in the Licensed Program shall be held by
 the Licensor. In no sense is this Agreement intended to transfer
 any right relating to the Licensed Program held by the Licensor
 except as specifically set forth herein or any right relating to
 any trademark, trade name, or service mark to the Recipient.

1.The Recipient may install the Licensed Program on any number of
  Computers and use the same in accordance with the provisions set
  forth in this Agreement.
2.The Recipient may use the Licensed Program, with or without
  modification in printed materials or in Digital Content as an
  expression of character texts or the like.
3.The Recipient may conduct Reproduction and Other Exploitation of
  the printed materials and Digital Content created in accordance
  with the preceding Paragraph, for commercial or non-commercial
  purposes and in any form of media including but not limited to
  broadcasting, communication and various recording media.
4.If any Recipient extracts Embedded Fonts from a Digital Document
  File to create a Derived Program, such Derived Program shall be
  subject to the terms of this agreement.
5.If any Recipient performs Reproduction or Other Exploitation of
  a Digital Document File in which Embedded Fonts of the Licensed
  Program are used only for rendering the Digital Content within
  such Digital Document File then such Recipient shall have no
  further obligations under this Agreement in relation to such
  actions.
6.The Recipient may reproduce the Licensed Program as is without
  modification and transfer such copies, publicly transmit or
  otherwise redistribute the Licensed Program to a third party for
  commercial or non-commercial purposes (“Redistribute”), in
  accordance with the provisions set forth in Article 3 Paragraph
  2.
7.The Recipient may create, use, reproduce and/or Redistribute a
  Derived Program under the terms stated above for the Licensed
  Program: provided, that the Recipient shall follow the
  provisions set forth in Article 3 Paragraph 1 when
  Redistributing the Derived Program.

Article 3 (Restriction) 

 The license granted in the preceding Article shall be subject to
 the following restrictions:

1.If a Derived Program is Redistributed pursuant to Paragraph 4
  and 7 of the preceding Article, the following conditions must be
  met :
  (1)The following must be also Redistributed together with the
     Derived Program, or be made available online or by means of 
     mailing mechanisms in exchange for a cost which does not exceed
     the total costs of postage, storage medium and handling fees:
     (a)a copy of the Derived Program; and
     (b)any additional file created by the font developing program
        in the course of creating the Derived Program that can be
        used for further modification of the Derived Program, if any.
  (2)It is required to also Redistribute means to enable
     recipients of the Derived Program to replace the Derived
     Program with the Licensed Program first released under this
     License (the “Original Program”).  Such means may be to
     provide a difference file from the Original Program, or
     instructions setting out a method to replace the Derived
     Program with the Original Program.
  (3)The Recipient must license the Derived Program under the
     terms and conditions of this Agreement.
  (4)No one may use or include the name of the Licensed Program as
     a program name, font name or file name of the Derived Program.
  (5)Any material to be made available online or by means of
     mailing a medium to satisfy the requirements of this
     paragraph may be provided, verbatim, by any party wishing to
     do so.
2.If the Recipient Redistributes the Licensed Program
  pursuant to Paragraph 6 of the preceding Article, the
  Recipient shall meet all of the following conditions:   
  (1)The Recipient may not change the name of the Licensed Program. 
  (2)The Recipient may not alter or otherwise modify the Licensed 
     Program.    
  (3)The Recipient must attach a copy of this Agreement to the Licensed 
     Program.
3.THIS LICENSED PROGRAM IS PROVIDED BY THE LICENSOR "AS IS" AND
  ANY EXPRESSED OR IMPLIED WARRANTY AS TO THE LICENSED PROGRAM OR
  ANY DERIVED PROGRAM, INCLUDING, BUT NOT LIMITED TO, WARRANTIES
  OF TITLE, NON-INFRINGEMENT, MERCHANTABILITY, OR FITNESS FOR A
  PARTICULAR PURPOSE, ARE DISCLAIMED. IN NO EVENT SHALL THE
  LICENSOR BE LIABLE FOR ANY DIRECT, INDIRECT, INCIDENTAL,
  SPECIAL, EXTENDED, EXEMPLARY, OR CONSEQUENTIAL DAMAGES
  (INCLUDING, BUT NOT LIMITED TO; PROCUREMENT OF SUBSTITUTED GOODS
  OR SERVICE; DAMAGES ARISING FROM SYSTEM FAILURE; LOSS OR
  CORRUPTION OF EXISTING DATA OR PROGRAM; LOST PROFITS), HOWEVER
  CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN CONTRACT,
  STRICT LIABILITY OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE)
  ARISING IN ANY WAY OUT OF THE INSTALLATION, USE, THE
  REPRODUCTION OR OTHER EXPLOITATION OF THE LICENSED PROGRAM OR
  ANY DERIVED PROGRAM OR THE EXERCISE OF ANY RIGHTS GRANTED
  HEREUNDER, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGES.
4.The Licensor is under no obligation to respond to any technical
  questions or inquiries, or provide any other user support in
  connection with the installation, use or the Reproduction and
  Other Exploitation of the Licensed Program or Derived Programs
  thereof.

Article 4 (Termination of Agreement) 
1.The term of this Agreement shall begin from the time of receipt
  of the Licensed Program by the Recipient and shall continue as
  long as the Recipient retains any such Licensed Program in any
  way.
2.Notwithstanding the provision set forth in the preceding
  Paragraph, in the event of the breach of any of the provisions
  set forth in this Agreement by the Recipient, this Agreement
  shall automatically terminate without any notice. In the case of
  such termination, the Recipient may not use or conduct
  Reproduction and Other Exploitation of the Licensed Program or a
  Derived Program: provided that such termination shall not affect
  any rights of any other Recipient receiving the Licensed Program
  or the Derived Program from such Recipient who breached this
  Agreement.

Article 5 (Governing Law)
1.IPA may publish revised and/or new versions of this License.  In
  such an event, the Recipient may select either this Agreement or
  any subsequent version of the Agreement in using, conducting the
  Reproduction and Other Exploitation of, or Redistributing the
  Licensed Program or a Derived Program. Other matters not
  specified above shall be subject to the Copyright Law of Japan
  and other related laws and regulations of Japan.
2.This Agreement shall be construed under the laws of Japan.)txt";

constexpr std::array kSections{
    Section{"lesson", N_("この授業について"), {}, {}, {}, {}, kBoth}, // lessonText()
    Section{"use", N_("授業での使い方"), {}, {}, {}, {}, kBoth},      // useText()
    Section{"keys", N_("キー操作"), {}, {}, {}, {}, kBoth},
    Section{"version",
            N_("バージョン"),
            // TRANSLATORS: {1} is the lesson's title, as its title caption says; tent-lesson
            // is the program's name, and {version} its version number.
            N_("{1}（tent-lesson）バージョン {version}"),
            "© 2026 The tent-lesson authors",
            {},
            {},
            kBoth},
    Section{"licence",
            N_("ライセンス"),
            // TRANSLATORS: the MIT licence's copyright line and its text follow in English,
            // as they are written.
            N_("このプログラムは MIT "
               "ライセンスの自由なソフトウェアです。授業で自由に使い、コピーして配り、直して使"
               "うことができます。条件は、次の著作権表示と許諾の文を添えることだけです。"),
            {},
            "MIT License\n\nCopyright (c) 2026 The tent-lesson authors",
            kMitPermission,
            kBoth},
    Section{"qt",
            name("Qt"),
            // TRANSLATORS: two paragraphs, one a line. A notice in English follows them.
            N_("デスクトップ版は、The Qt Company Ltd. とその他の作者による Qt 6 "
               "のライブラリを、GNU Lesser General Public License "
               "第3版（LGPL-3）のもとで使っています。\n"
               "Qt はプログラムに組み込まれていません。Debian の Qt "
               "のパッケージの共有ライブラリを起動のたびに読み込むので、別の版や、自分で直した "
               "Qt に取り替えて使えます。Qt のソースコードは Debian のソースパッケージ qt6-base "
               "と qt6-svg（apt-get source qt6-base qt6-svg）にあります。"),
            "This program uses the Qt 6 libraries under the terms of the GNU Lesser General "
            "Public License, version 3; the texts of the LGPL-3 and of the GPL-3 it builds on "
            "follow.",
            {},
            {},
            kDesktop},
    Section{"fast_float",
            name("fast_float"),
            N_("速度の欄の数を読むのに、Daniel Lemire とその他の作者による fast_float "
               "を使っています。fast_float は MIT ライセンスと Apache License 2.0 "
               "のどちらでも使え、ここでは MIT ライセンスで使っています。"),
            {},
            "Copyright (c) 2020-2023 Daniel Lemire and the fast_float authors",
            kMitPermission,
            kBoth},
    Section{"emscripten",
            name("Emscripten"),
            N_("このページのプログラムは Emscripten で WebAssembly に翻訳してあり、Emscripten "
               "の実行時ライブラリ（JavaScript の部分と、musl をもとにした C "
               "ライブラリ）を含みます。どちらも MIT ライセンスです。C++ の標準ライブラリ（LLVM "
               "の libc++ と libc++abi）は Apache License 2.0 に LLVM "
               "例外を付けたもので、翻訳された形で配るときには通知を求めていません。"),
            {},
            "Copyright (c) 2010-2022 The Emscripten Authors\nCopyright (c) 2005-2014 Rich Felker "
            "and the other authors of musl",
            kMitPermission,
            kWeb},
    Section{"font",
            N_("フォント"),
            // TRANSLATORS: ＭＳ Ｐゴシック (MS PGothic), IPAPGothic and Tent Lesson Gothic are
            // the fonts' names; the IPA Font Licence follows, in Japanese and English, as IPA
            // wrote it.
            N_("ページの文字は、ＭＳ Ｐゴシックも IPAPGothic もない端末では、ページに付けたフォン"
               "ト Tent Lesson Gothic で表示します。これは一般社団法人 "
               "文字情報技術促進協議会（CITPC）の IPAPゴシック（IPAPGothic "
               "003.03）から、この授業で使う文字だけを取り出して名前を変えたものです。IPA "
               "フォントライセンス v1.0 "
               "のもとで、同じライセンスで配ります。その全文を次に載せます。"),
            {},
            {},
            kIpaFontLicence,
            kWeb},
};

// A row of kKeys without keys of its own stands for the hold and step keys' rows.
constexpr Key kPaceKeysHere{{}, {}, kBoth};

constexpr std::array kKeys{
    // TRANSLATORS: keys, as the keyboard names them, and 、 between them.
    Key{N_("Tab、Shift+Tab"),
        N_("次の（Shift "
           "では前の）ボタン、チェックボックス、速度の欄へ移ります。太い枠が今の場所を示します。"),
        kBoth},
    // TRANSLATORS: keys, as the keyboard names them, and 、 between them.
    Key{N_("Space、Enter"),
        // TRANSLATORS: {1} is the caption of the button that starts the children again.
        N_("枠のあるボタンを押し、チェックボックスを切り替えます。動き終わると「{1}」に枠が戻る"
           "ので、続けて押せます。"),
        kBoth},
    // TRANSLATORS: the arrow keys up and down, which change the speed box's number.
    Key{N_("↑、↓（速度の欄で）"), N_("速度を一覧の前の値、次の値にします。"), kBoth},
    // The hold and step keys, a row for each command, from the table the key handling reads.
    kPaceKeysHere,
    // TRANSLATORS: keys, as the keyboard names them: Ctrl with the plus key (which is also
    // Ctrl+= on most keyboards), Ctrl with the minus key.
    Key{N_("Ctrl+プラス（Ctrl+=）、Ctrl+マイナス"),
        N_("ウィンドウ全体を拡大・縮小します（プロジェクター用、100〜300 %、画面に収まるまで）。"),
        kDesktop},
    Key{name("Ctrl+0"), N_("元の大きさ（100 %）に戻します。"), kDesktop},
    // TRANSLATORS: keys, as the keyboard names them, and 、 between them.
    Key{N_("Ctrl+プラス、Ctrl+マイナス、Ctrl+0"),
        N_("ブラウザーの拡大・縮小で、ページ全体を大きく、小さく、元の大きさにします。"), kWeb},
    Key{name("F11"),
        N_("画面に収まる最大の大きさで全画面表示にします。もう一度 F11 か Escape で戻ります。"),
        kDesktop},
    Key{name("F11"),
        // TRANSLATORS: 「全画面表示」 is the caption of the page's full screen button.
        N_("ブラウザーを全画面表示にし、授業を画面いっぱいに映します。もう一度押すと戻ります。余"
           "白の「全画面表示」ボタンでも同じです。"),
        kWeb},
    Key{name("F1"), N_("このヘルプを開きます。"), kDesktop},
    Key{name("F2"),
        // TRANSLATORS: 「問題の設定」 is the name of the window where the problem is set.
        N_("「問題の設定」を開き、授業の文章題の数を決めます（動いている間は開けません）。"),
        kDesktop},
    // TRANSLATORS: the margin's button that opens 「問題の設定」, named as it shows.
    Key{N_("余白の「問題」"),
        N_("「問題の設定」を開き、授業の文章題の数を決めます（動いている間は押せません）。"
           "「この問題にする」で、その問題のアドレスのページになるので、ブックマークやリンクに"
           "しておけます。"),
        kWeb},
    // TRANSLATORS: the right mouse button, the keyboard's menu key and Shift+F10.
    Key{N_("右クリック、メニューキー、Shift+F10"),
        N_("問題の設定、一時停止と再開、1歩進める、全画面表示、ヘルプのメニューを開きます。"),
        kDesktop},
    Key{name("Escape"), N_("このヘルプを閉じます。"), kBoth},
};

// What the help calls the lesson's controls: their captions, from the same texts as the
// scene's, so that the help names a button as it shows.
std::string caption(text::Text t) { return std::string(tr(t)); }
std::string perTent(int room)
{
    return text::fill(tr(N_("{1}人ずつ")), {text::captionNumber(room)});
}
std::string title() { return caption(N_("１次方程式の利用")); }

// Keys named in a row, one after another: "F8、Pause、P".
void addKey(std::string& keys, std::string_view key)
{
    if (!keys.empty())
        keys += tr(NC_("between keys", "、"));
    keys += key;
}

// "F8、Pause、P" and what they do, with the keys that work outside the speed box only.
std::pair<std::string, std::string> paceKeysRow(const animation::PaceCommandHelp& command)
{
    std::string keys, typing;
    for (const animation::PaceKey& k : animation::kPaceKeys) {
        if (k.command != command.command)
            continue;
        addKey(keys, k.label);
        if (k.typing)
            addKey(typing, k.label);
    }
    return {keys, typing.empty() ? std::string(tr(command.does))
                                 : text::fill(tr(command.doesOutsideTheSpeedBox), {typing})};
}

std::string filled(std::string_view pattern)
{
    std::string out = text::fill(pattern, {title()});
    constexpr std::string_view mark = "{version}";
    if (const auto at = out.find(mark); at != std::string::npos)
        out.replace(at, mark.size(), version());
    return out;
}

} // namespace

// The view refers to a string literal, which lasts as long as the program, so a caller may keep it
// without copying. The help goes through this function too, so the number shown there and the one
// given to other callers cannot differ.
std::string_view version() { return TENT_VERSION; }

// What the lesson is and the problem it plays, in the problem's numbers.
std::string lessonText(const Scene& scene)
{
    const problem::Problem& p = scene.problem;
    const auto n = [](int v) { return text::captionNumber(v); };
    const auto children = (unsigned long)(scene.children);
    // Which rows stand tents not drawn for with 「・・・」: none, the upper, the lower, both.
    constexpr std::array kOnScreen{
        // TRANSLATORS: {1} is the children, who choose the form; {2} and {3} are how many a
        // small and a large tent hold.
        text::NP_("画面では、{1}人の子どもが一人ずつテントに入ります。上の段は{2}人ずつの小さい"
                  "テント、下の段は{3}人ずつの大きいテントです。",
                  "画面では、{1}人の子どもが一人ずつテントに入ります。上の段は{2}人ずつの小さい"
                  "テント、下の段は{3}人ずつの大きいテントです。"),
        // TRANSLATORS: as above; 「・・・」 in the upper row stands for tents not drawn.
        text::NP_("画面では、{1}人の子どもが一人ずつテントに入ります。上の段は{2}人ずつの小さい"
                  "テント、下の段は{3}人ずつの大きいテントで、上の段の「・・・」が描いていない"
                  "テントの代わりです。",
                  "画面では、{1}人の子どもが一人ずつテントに入ります。上の段は{2}人ずつの小さい"
                  "テント、下の段は{3}人ずつの大きいテントで、上の段の「・・・」が描いていない"
                  "テントの代わりです。"),
        // TRANSLATORS: as above; 「・・・」 in the lower row stands for tents not drawn.
        text::NP_("画面では、{1}人の子どもが一人ずつテントに入ります。上の段は{2}人ずつの小さい"
                  "テント、下の段は{3}人ずつの大きいテントで、下の段の「・・・」が描いていない"
                  "テントの代わりです。",
                  "画面では、{1}人の子どもが一人ずつテントに入ります。上の段は{2}人ずつの小さい"
                  "テント、下の段は{3}人ずつの大きいテントで、下の段の「・・・」が描いていない"
                  "テントの代わりです。"),
        // TRANSLATORS: as above; 「・・・」 in both rows stands for tents not drawn.
        text::NP_("画面では、{1}人の子どもが一人ずつテントに入ります。上の段は{2}人ずつの小さい"
                  "テント、下の段は{3}人ずつの大きいテントで、どちらも「・・・」が描いていない"
                  "テントの代わりです。",
                  "画面では、{1}人の子どもが一人ずつテントに入ります。上の段は{2}人ずつの小さい"
                  "テント、下の段は{3}人ずつの大きいテントで、どちらも「・・・」が描いていない"
                  "テントの代わりです。"),
    };
    const std::size_t drawn =
        (scene.rows[kUpper].ellipsis >= 0 ? 1 : 0) | (scene.rows[kLower].ellipsis >= 0 ? 2 : 0);
    return text::fill(
               // TRANSLATORS: {1} is the lesson's title, as its title caption says.
               tr(N_("「{1}」は、中学校の数学で、１次方程式を使って文章題を解く授業のためのアニメ"
                     "ーションです。")),
               {title()}) +
           "\n" +
           // TRANSLATORS: {1} is the word problem, a sentence for each row.
           text::fill(tr(N_("問題：子どもたちをテントに入れます。{1}テントの数と子どもの人数は？")),
                      {problem::sentence(p)}) +
           "\n" +
           // TRANSLATORS: {1} and {2} are the rows' children as the board writes them
           // ("3x + 6", "5x − 2"), {3} the equation, {4} and {5} the tents (always 2 or more)
           // and {6} the children, who choose the form.
           text::fill(trn("テントの数を x とすると、子どもの人数は {1} とも {2} とも表せます。"
                          "方程式 {3} を解くと x = {4}：テントは{5}つ、子どもは{6}人です。",
                          "テントの数を x とすると、子どもの人数は {1} とも {2} とも表せます。"
                          "方程式 {3} を解くと x = {4}：テントは{5}つ、子どもは{6}人です。",
                          children),
                      {problem::expression(p.a, p.b), problem::expression(p.c, p.d),
                       problem::equation(p), std::to_string(scene.tents), n(scene.tents),
                       n(scene.children)}) +
           "\n" + text::fill(trn(kOnScreen[drawn], children), {n(scene.children), n(p.a), n(p.c)});
}

// How to play it in class, step by step, in the problem's numbers. The steps name the
// controls by their captions ({1}, {2} …).
std::string useText(const Scene& scene)
{
    const problem::Problem& p = scene.problem;
    const auto children = (unsigned long)(scene.children);
    const std::string steps[] = {
        // TRANSLATORS: {1} is the start button's caption; {2} the children, who choose the
        // form.
        text::fill(trn("1. 「{1}」を押すと、テントと{2}人の子どもたちが現れます。",
                       "1. 「{1}」を押すと、テントと{2}人の子どもたちが現れます。", children),
                   {caption(N_("スタート")), text::captionNumber(scene.children)}),
        text::fill(
            // TRANSLATORS: {1} is the caption of the upper row's button; {2} what its run
            // shows at the end, a sentence.
            tr(N_("2. 「{1}」を押すと、子どもが一人ずつ上の段の小さいテントに入ります。{2}")),
            {perTent(p.a), problem::outcome(p.a, p.b)}),
        // TRANSLATORS: {1} is the start button's caption once pressed, {2} the caption of
        // the lower row's button; {3} what its run shows at the end, a sentence.
        text::fill(tr(N_("3. 「{1}」で子どもたちを元に戻し、「{2}」を押すと、子どもたちが下の段の"
                         "大きいテントに入り、{3}")),
                   {caption(N_("入り直し")), perTent(p.c), problem::outcome(p.c, p.d)}),
        // TRANSLATORS: {1} and {4} are the check boxes' captions; {2}x and {3}x the places
        // in a row's tents, as the board writes them (x is the number of tents).
        text::fill(tr(N_("4. 「{1}」にチェックを入れると、その段の数直線が現れます。青い線はテン"
                         "トの席の数（{2}x、{3}x）です。「{4}」にもチェックを入れると、子どもが入"
                         "るたびに赤い目盛りが進み、人数を数えます（動いている間は切り替えられま"
                         "せん）。")),
                   {caption(NC_("check box", "数直線")), std::to_string(p.a), std::to_string(p.c),
                    caption(NC_("check box", "移動"))}),
        // TRANSLATORS: {1} is the speed box's caption.
        text::fill(tr(N_("5. 「{1}」は一歩ごとの間で、100分の1秒単位です。数が大きいほどゆっくり"
                         "になり、動いている途中でも変えられます。キーで一時停止し、一歩ずつ進め"
                         "ることもできます。")),
                   {caption(NC_("speed box", "速度"))}),
        // TRANSLATORS: {1} is the caption of the button that ends the lesson.
        text::fill(tr(N_("6. 「{1}」を押すと、動いている途中でもすぐに終わります。")),
                   {caption(N_("終了"))}),
    };
    std::string out;
    for (const std::string& step : steps)
        out += (out.empty() ? "" : "\n") + step;
    return out;
}

std::vector<HelpPart> helpFor(Edition edition)
{
    const unsigned mine = unsigned(edition);
    std::vector<HelpPart> parts;
    for (const Section& s : kSections) {
        if (!(s.editions & mine))
            continue;
        HelpPart& p = parts.emplace_back();
        p.id = s.id;
        p.heading = tr(s.heading);
        p.text = s.id == "lesson"    ? lessonText(current())
                 : s.id == "use"     ? useText(current())
                 : s.text.id.empty() ? std::string()
                                     : filled(tr(s.text));
        if (!s.kept.empty())
            p.text += "\n" + std::string(s.kept);
        p.licence = s.copyright.empty()
                        ? std::string(s.licence)
                        : std::string(s.copyright) + "\n\n" + std::string(s.licence);
        if (s.id == "keys")
            for (const Key& k : kKeys) {
                if (!(k.editions & mine))
                    continue;
                if (!k.keys.id.empty())
                    p.keys.emplace_back(tr(k.keys),
                                        text::fill(tr(k.action), {caption(N_("入り直し"))}));
                else
                    for (const animation::PaceCommandHelp& c : animation::kPaceCommandHelp)
                        p.keys.push_back(paceKeysRow(c));
            }
    }
    return parts;
}

std::string helpGuide(Edition edition)
{
    std::string headings;
    for (const HelpPart& p : helpFor(edition)) {
        if (!headings.empty())
            headings += tr(NC_("between headings", "、"));
        // TRANSLATORS: a heading of the help, {1}, in a list of them.
        headings += text::fill(tr(NC_("a heading in a list", "「{1}」")), {p.heading});
    }
    // TRANSLATORS: {1} lists the help's headings, which a screen reader says as the help
    // opens.
    return text::fill(tr(N_("{1}の順に書いてあります。上下の矢印キーで一行ずつ読めます。Escape で"
                            "閉じます。")),
                      {headings});
}

} // namespace scene
