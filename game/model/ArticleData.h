#pragma once
// One article of the articles document and its headline and body lines. Shared by pointer:
// the store, the journalists, the desk and the layout read and write the same records.
#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"

struct ArticleLineData : rt::Object {
  const rt::TypeInfo& type_info() const override;

  std::string type;
  std::string text;
  int rebel = 0, loyalist = 0, crime = 0, celebrity = 0, industrial = 0, social = 0;
  int north = 0, south = 0, west = 0, east = 0;
  int sensation = 0;
  bool scratched = false;
  std::string id;
  std::string idReq;
  std::string rebelReq = "-1";
  int loyalistReq = -1;
  int weekReq = -1;
  int political = 0;
};

struct ArticleData : rt::Object {
  const rt::TypeInfo& type_info() const override;

  std::string title;
  std::vector<std::shared_ptr<ArticleLineData>> content;
  int rebelSum = 0, loyalistSum = 0, crimeSum = 0, celebritySum = 0, industrialSum = 0,
      socialSum = 0, northSum = 0, southSum = 0, westSum = 0, eastSum = 0, sensationSum = 0,
      politicalSum = 0;
  std::string id;
  std::string idReq;
  std::string rebelReq = "-1";
  int loyalistReq = -1;
  int weekReq = -1;
};

using ArticlePtr = std::shared_ptr<ArticleData>;
using ArticleArray = std::vector<ArticlePtr>;
